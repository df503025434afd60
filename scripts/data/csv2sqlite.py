#!/usr/bin/env python3
"""Loads a CSV file (a header line of column names, then one line per row)
into a new table of an SQLite database, so that the programs can read it as
their analysed data; or writes the table's CREATE TABLE statement for
PostgreSQL and a clean CSV copy for psql's \\copy.

    csv2sqlite.py CSV [DATABASE] [--table NAME] [--sep C] [--rename OLD=NEW]...
                  [--create-sql FILE] [--csv FILE]

A column whose every value is a whole number of 32 bits becomes INTEGER, one
whose every value is a number DOUBLE (DOUBLE PRECISION on PostgreSQL), any
other TEXT (VARCHAR as wide as its longest text on PostgreSQL); an empty
field is NULL. A number is written as SQL reads one (digits, a sign, a point
and an exponent); a value that would not stay itself as a number keeps its
column TEXT: a leading zero ("007" is not "7"), a whole number beyond 2^53
(a DOUBLE would round it), "1_000", "nan", "inf", a decimal comma. The
report names each TEXT column that is mostly numbers, or whose texts all
look like numbers, with up to three of the values that made it TEXT. A line
break inside a quoted field is kept; the file is read twice, row by row, so
that a file of any size takes little memory. The table is named after the
file (letters, digits and '_' kept, in lower case) unless --table names it.
The separator is the one of ',', ';', TAB and '|' that the header line
holds most often, unless --sep gives it.

Before anything is written the file is checked as the import will check it:
every column name that the import would refuse (a reserved word of SQL, a
character other than letters, digits and '_', a first character that is no
letter, the same name twice) is listed with a name to rename it to, and a
file without rows is refused. An existing table of that name is refused.
Nothing is made when a check fails.
"""
import argparse
import csv
import math
import os
import re
import sqlite3
import sys

SEPARATORS = [",", ";", "\t", "|"]
SEPARATOR_NAMES = {",": "','", ";": "';'", "\t": "TAB", "|": "'|'"}
# The words the import refuses as names, kept once for the programs and
# this script.
WORDS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "db",
                          "SqlReservedWords.inc")


class Refused(Exception):
    pass


def reserved_words():
    try:
        with open(WORDS_FILE, encoding="utf-8") as source:
            return set(re.findall(r'^"([^"]+)",$', source.read(), re.M))
    except OSError as error:
        raise Refused("the list of reserved words cannot be read (%s)" % error)


# A number as SQL reads it: ASCII digits, an optional sign, point and
# exponent. Python's float() takes more ("1_000", " 12", "nan", "inf",
# other scripts' digits), which SQL reads as texts; and a whole number with
# a leading zero is a code ("007" and "7" are two values), so both are kept
# as written.
NUMBER = re.compile(r"[-+]?((0|[1-9][0-9]*)(\.[0-9]*)?|\.[0-9]+)([eE][-+]?[0-9]+)?")
WHOLE = re.compile(r"[-+]?(0|[1-9][0-9]*)")
# A DOUBLE holds every whole number up to 2^53 exactly; beyond it two whole
# numbers may become one, so such a column stays TEXT.
EXACT_WHOLE = 2 ** 53
# Why a value that looks like a number is no number of SQL; the first that
# fits is the reason named in the report.
NUMBER_LIKE = [
    (re.compile(r"[-+]?0[0-9]+(\.[0-9]*)?"), "a leading zero"),
    (re.compile(r"[-+]?[0-9]+,[0-9]+"), "a decimal comma"),
]


def reading_of(value):
    """How a present field is typed: "INTEGER" (a whole number of 32 bits),
    "DOUBLE" (a number a DOUBLE holds as it is written, whole numbers
    exactly) or "TEXT", with the reason when the text looks like a number."""
    if WHOLE.fullmatch(value):
        number = int(value)
        if -2 ** 31 <= number < 2 ** 31:
            return "INTEGER", None
        if abs(number) <= EXACT_WHOLE:
            return "DOUBLE", None
        return "TEXT", "a whole number beyond 2^53"
    if NUMBER.fullmatch(value):
        number = float(value)
        if math.isfinite(number) and (number != 0 or not re.search(r"[1-9]", re.split(r"[eE]", value)[0])):
            return "DOUBLE", None
        return "TEXT", "beyond the range of DOUBLE"
    for pattern, reason in NUMBER_LIKE:
        if pattern.fullmatch(value):
            return "TEXT", reason
    try:
        float(value)
        return "TEXT", "no number in SQL"
    except ValueError:
        return "TEXT", None


class ColumnSurvey:
    """What the first reading of the file learns of one column, in a size
    that does not grow with the file: its type, its widest text, and its
    first few values that are no numbers."""
    EXAMPLES = 3

    def __init__(self):
        self.present = 0
        self.numbers = 0
        self.integers = 0
        self.width = 1
        self.texts = 0
        self.number_like = 0
        self.examples = {}

    def add(self, value, line):
        if value == "":
            return
        self.present += 1
        self.width = max(self.width, len(value))
        kind, reason = reading_of(value)
        if kind != "TEXT":
            self.numbers += 1
            self.integers += kind == "INTEGER"
            return
        self.texts += 1
        self.number_like += reason is not None
        if value not in self.examples and len(self.examples) < self.EXAMPLES:
            self.examples[value] = (line, reason)

    def kind(self):
        if self.present == 0 or self.texts:
            return "TEXT"
        return "INTEGER" if self.integers == self.present else "DOUBLE"

    def note(self, name):
        """Why a column that is mostly numbers, or whose texts all look like
        numbers, is TEXT; None for the other columns."""
        if self.kind() != "TEXT" or self.present == 0:
            return None
        if not (self.numbers > self.texts or self.number_like == self.texts):
            return None
        examples = ", ".join("'%s' (line %d%s)" % (value, line, ": " + reason if reason else "")
                             for value, (line, reason) in self.examples.items())
        return ("the column '%s' is TEXT: no number in %d of its %d values, e.g. %s"
                % (name, self.texts, self.present, examples))


def converted(value, kind):
    if value == "":
        return None
    if kind == "INTEGER":
        return int(value)
    if kind == "DOUBLE":
        return float(value)
    return value


def table_name_of(path):
    stem = re.sub(r"\.[^./]*$", "", path.rsplit("/", 1)[-1])
    return re.sub(r"[^a-z0-9_]", "_", stem.lower()) or "data"


def name_problem(name, words):
    """Why the import refuses the name, or None."""
    if name == "":
        return "an empty name"
    if not re.fullmatch(r"[A-Za-z]", name[0]):
        return "does not start with a letter"
    if not re.fullmatch(r"[A-Za-z0-9_]*", name):
        return "holds characters other than letters, digits and '_'"
    if name.upper() in words:
        return "a reserved word of SQL"
    return None


def suggested_name(name, table, words, taken):
    """A name the import takes, close to the refused one, not yet taken."""
    base = re.sub(r"[^A-Za-z0-9_]+", "_", name).strip("_")
    if not base or not base[0].isalpha():
        base = "c_" + base if base else "column"
    if base.upper() in words:
        base = table + "_" + base if name_problem(table + "_" + base, words) is None else base + "_value"
    candidate, number = base, 2
    while candidate.lower() in taken or name_problem(candidate, words) is not None:
        candidate, number = "%s_%d" % (base, number), number + 1
    return candidate


def detect_separator(header_line):
    counts = {sep: 0 for sep in SEPARATORS}
    quoted = False
    for character in header_line:
        if character == '"':
            quoted = not quoted
        elif not quoted and character in counts:
            counts[character] += 1
    best = max(SEPARATORS, key=lambda sep: counts[sep])
    return best if counts[best] > 0 else ","


# A field may be as long as the file: a quote left open is refused by the
# strict reader at the end of the file, not by a size.
csv.field_size_limit(min(sys.maxsize, 2 ** 31 - 1))


def first_line(path):
    try:
        with open(path, newline="", encoding="utf-8-sig") as source:
            return source.readline()
    except (OSError, UnicodeDecodeError) as error:
        raise Refused("'%s' cannot be read (%s)" % (path, error))


def records(path, separator):
    """(the line a record starts on, its fields) for every record that is not
    blank, read as the file comes: the CSV reader's own line handling keeps
    a line break inside a quoted field (CR, LF, CR LF) in its value, and
    any other character (form feed, U+2028, NEL) is text. The reader is
    strict: a quote left open would take the rest of the file into one
    field, and text after a closing quote would be joined to the field, so
    both are refused with the line the record starts on."""
    line = 0
    try:
        with open(path, newline="", encoding="utf-8-sig") as source:
            reader = csv.reader(source, delimiter=separator, strict=True)
            for row in reader:
                start, line = line + 1, reader.line_num
                if row and any(field.strip() for field in row):
                    yield start, row
    except (OSError, UnicodeDecodeError, csv.Error) as error:
        raise Refused("line %d of '%s' cannot be read (%s)" % (line + 1, path, error))


def survey_rows(path, separator):
    """The header, the number of rows, each column's survey and the
    separator, from one reading that keeps no row; a row with more or fewer
    fields than the header is refused."""
    if separator is None:
        separator = detect_separator(first_line(path))
    rows = records(path, separator)
    header = next(rows, (0, None))[1]
    if header is None:
        raise Refused("'%s' has no header line" % path)
    columns = [ColumnSurvey() for _ in header]
    count = 0
    for number, row in rows:
        if len(row) != len(header):
            raise Refused("line %d of '%s' has %d fields, the header %d (fields separated by %s)"
                          % (number, path, len(row), len(header), SEPARATOR_NAMES[separator]))
        for column, value in zip(columns, row):
            column.add(value, number)
        count += 1
    if count == 0:
        raise Refused("'%s' has a header line but no rows" % path)
    return [name.strip() for name in header], count, columns, separator


def body_rows(path, separator):
    """The rows after the header, read again from the file."""
    rows = records(path, separator)
    next(rows)
    return (row for _, row in rows)


def check_names(header, table, words, path):
    """Refused, listing every name the import would refuse with its rename."""
    problems = []
    seen = {}
    for name in header:
        problem = name_problem(name, words)
        if problem is None and name.lower() in seen:
            problem = "the same name as the column '%s' (case ignored)" % seen[name.lower()]
        if problem is not None:
            problems.append((name, problem))
        else:
            seen[name.lower()] = name
    if name_problem(table, words) is not None:
        raise Refused("the table name '%s' is refused by the import (%s); give another with --table"
                      % (table, name_problem(table, words)))
    if not problems:
        return
    taken = set(seen)
    lines = []
    renames = []
    for name, problem in problems:
        new = suggested_name(name, table, words, taken)
        taken.add(new.lower())
        lines.append("  %-20s -> %-20s (%s)" % ("'%s'" % name, new, problem))
        renames.append("--rename '%s=%s'" % (name, new))
    raise Refused("the import would refuse %d column name(s) of '%s':\n%s\n"
                  "Rename them in the CSV header and use the new names in the PMML file, or give\n  %s"
                  % (len(problems), path, "\n".join(lines), " ".join(renames)))


# The widest VARCHAR PostgreSQL takes.
POSTGRES_VARCHAR_MAX = 10485760


def postgres_statement(table, header, kinds, widths):
    """CREATE TABLE for PostgreSQL: names unquoted, as the programs write them."""
    columns = []
    for name, kind, width in zip(header, kinds, widths):
        if kind == "TEXT":
            if width > POSTGRES_VARCHAR_MAX:
                raise Refused("the column '%s' holds a text of %d characters; PostgreSQL's VARCHAR "
                              "takes at most %d" % (name, width, POSTGRES_VARCHAR_MAX))
            kind = "VARCHAR(%d)" % width
        elif kind == "DOUBLE":
            kind = "DOUBLE PRECISION"
        columns.append("%s %s" % (name, kind))
    return "CREATE TABLE %s (%s);\n" % (table, ", ".join(columns))


def copy_line(fields):
    """A line of the CSV copy for PostgreSQL's \\copy: a field holding a
    comma, a quote or a line break in quotes (the csv module's writer leaves
    a lone CR unquoted, which splits the row), an empty field empty (NULL)."""
    return ",".join('"%s"' % field.replace('"', '""') if re.search('[,"\r\n]', field) else field
                    for field in fields) + "\n"


def write_sqlite(path, table, header, kinds, body):
    """The table made and its rows inserted as they are read (body is an
    iterator); nothing is left when a step fails."""
    existed = os.path.exists(path)
    # Transactions by hand: the module's own would commit the CREATE TABLE
    # at once, leaving an empty table in an existing file when a row fails.
    database = sqlite3.connect(path, isolation_level=None)
    try:
        database.execute("BEGIN")
        if database.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                            (table,)).fetchone():
            raise Refused("'%s' holds a table '%s' already" % (path, table))
        columns = ", ".join('"%s" %s' % (name, kind) for name, kind in zip(header, kinds))
        database.execute('CREATE TABLE "%s" (%s)' % (table, columns))
        marks = ", ".join("?" * len(header))
        database.executemany('INSERT INTO "%s" VALUES (%s)' % (table, marks),
                             ([converted(v, k) for v, k in zip(row, kinds)] for row in body))
        database.execute("COMMIT")
    except (Refused, sqlite3.Error):
        if database.in_transaction:
            database.execute("ROLLBACK")
        database.close()
        if not existed:
            os.remove(path)
        raise
    database.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("csv", help="the CSV file (UTF-8, a header line first)")
    parser.add_argument("database", nargs="?", help="the SQLite database file (made when missing)")
    parser.add_argument("--table", help="the table's name (default: from the CSV file's name)")
    parser.add_argument("--sep", help="the field separator (default: found in the header line)")
    parser.add_argument("--rename", action="append", default=[], metavar="OLD=NEW",
                        help="give a column another name; may be repeated")
    parser.add_argument("--create-sql", metavar="FILE", help="write the table's CREATE TABLE for PostgreSQL")
    parser.add_argument("--csv", dest="clean_csv", metavar="FILE",
                        help="write the rows as comma-separated CSV with the checked header (for \\copy)")
    arguments = parser.parse_args()
    for name in (arguments.csv, arguments.database):
        if name is not None and name.startswith("-") and name != "-":
            parser.error("'%s' looks like a switch" % name)
    if not (arguments.database or arguments.create_sql or arguments.clean_csv):
        parser.error("give a DATABASE, --create-sql FILE or --csv FILE")
    separator = arguments.sep
    if separator is not None:
        separator = {"TAB": "\t", "\\t": "\t"}.get(separator, separator)
        if len(separator) != 1:
            parser.error("--sep takes one character (or TAB)")
    renames = {}
    for pair in arguments.rename:
        if "=" not in pair:
            parser.error("--rename takes OLD=NEW, not '%s'" % pair)
        old, new = pair.split("=", 1)
        renames[old] = new
    try:
        header, count, columns, separator = survey_rows(arguments.csv, separator)
        unknown = [old for old in renames if old not in header]
        if unknown:
            raise Refused("--rename names no column of '%s': %s" % (arguments.csv, ", ".join(unknown)))
        header = [renames.get(name, name) for name in header]
        table = arguments.table or table_name_of(arguments.csv)
        check_names(header, table, reserved_words(), arguments.csv)
        kinds = [column.kind() for column in columns]
        statement = postgres_statement(table, header, kinds, [column.width for column in columns])
        if arguments.database:
            write_sqlite(arguments.database, table, header, kinds, body_rows(arguments.csv, separator))
        if arguments.create_sql:
            with open(arguments.create_sql, "w") as out:
                out.write(statement)
        if arguments.clean_csv:
            with open(arguments.clean_csv, "w", newline="", encoding="utf-8") as out:
                out.write(copy_line(header))
                out.writelines(copy_line(row) for row in body_rows(arguments.csv, separator))
    except (Refused, OSError, sqlite3.Error) as error:
        sys.exit("csv2sqlite: error: %s" % error)
    for name, column in zip(header, columns):
        note = column.note(name)
        if note is not None:
            print("csv2sqlite: note: %s" % note)
    written = ["the table %s of %s" % (table, arguments.database)] if arguments.database else []
    written += ["its CREATE TABLE into %s" % arguments.create_sql] if arguments.create_sql else []
    written += ["the rows as CSV into %s" % arguments.clean_csv] if arguments.clean_csv else []
    print("csv2sqlite: %d rows: %s (%s; fields separated by %s)"
          % (count, ", ".join(written), ", ".join("%s %s" % pair for pair in zip(header, kinds)),
             SEPARATOR_NAMES.get(separator, repr(separator))))


if __name__ == "__main__":
    main()
