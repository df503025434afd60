#!/usr/bin/python3
"""scripts/data/csv2sqlite.py keeps what it reads: each case is a small CSV
file with the table's column types and rows it must give, and the columns
its report must name as TEXT with a piece of the reason; files that would
lose rows or characters, refused; a field of 200,000 characters; and the
memory a load takes, which must not grow with the file. Exit status 1 names each case that failed."""

import csv
import os
import pathlib
import sqlite3
import subprocess
import sys
import tempfile

script = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "data" / "csv2sqlite.py"

# name, the file's text, the switches, the column types, the rows, and for
# each column the report names: a text its note holds.
CASES = [
    ("line breaks inside quoted fields are kept",
     'id,said,n\r\n1,"line1\nline2",5\r\n2,"a\r\nb",6\r\n3,"c\rd",7\r\n4,"e\u2028f",8\r\n5,"g\x0ch",9\r\n'
     '6,"i\x85j",10\r\n7,plain,11\r\n',
     [], {"id": "INTEGER", "said": "TEXT", "n": "INTEGER"},
     [(1, "line1\nline2", 5), (2, "a\r\nb", 6), (3, "c\rd", 7), (4, "e\u2028f", 8), (5, "g\x0ch", 9),
      (6, "i\x85j", 10), (7, "plain", 11)], {}),
    ("codes with leading zeros stay apart from the number",
     "id,code\n1,007\n2,0042\n3,7\n4,42\n", [], {"id": "INTEGER", "code": "TEXT"},
     [(1, "007"), (2, "0042"), (3, "7"), (4, "42")], {"code": "'007' (line 2: a leading zero), '0042' (line 3"}),
    ("a whole number beyond 2^53 stays exact",
     "id,big\n1,9007199254740993\n2,9007199254740992\n", [], {"id": "INTEGER", "big": "TEXT"},
     [(1, "9007199254740993"), (2, "9007199254740992")], {"big": "'9007199254740993' (line 2: a whole number beyond"}),
    ("whole numbers beyond 32 bits are exact doubles",
     "id,big\n1,5000000000\n2,-9007199254740992\n3,12\n", [], {"id": "INTEGER", "big": "DOUBLE"},
     [(1, 5000000000.0), (2, -9007199254740992.0), (3, 12.0)], {}),
    ("texts that Python reads as numbers and SQL does not",
     "id,v\n1,1_000\n2,nan\n3,inf\n4,2\n5,1e400\n", [], {"id": "INTEGER", "v": "TEXT"},
     [(1, "1_000"), (2, "nan"), (3, "inf"), (4, "2"), (5, "1e400")],
     {"v": "no number in 4 of its 5 values, e.g. '1_000' (line 2: no number in SQL), 'nan' (line 3: no number "
           "in SQL), 'inf' (line 4: no number in SQL)"}),
    ("a mostly numeric column with 'unknown' in three rows",
     "id,age,town\n1,30,Brno\n2,unknown,Opava\n3,41,Brno\n4,unknown,Zlin\n5,22,Brno\n6,unknown,Opava\n7,35,Zlin\n",
     [], {"id": "INTEGER", "age": "TEXT", "town": "TEXT"},
     [(1, "30", "Brno"), (2, "unknown", "Opava"), (3, "41", "Brno"), (4, "unknown", "Zlin"), (5, "22", "Brno"),
      (6, "unknown", "Opava"), (7, "35", "Zlin")],
     {"age": "no number in 3 of its 7 values, e.g. 'unknown' (line 3)"}),
    ("a ';' file with decimal commas",
     "id;price\n1;1,5\n2;2,25\n3;0,75\n4;3,5\n", [], {"id": "INTEGER", "price": "TEXT"},
     [(1, "1,5"), (2, "2,25"), (3, "0,75"), (4, "3,5")],
     {"price": "'1,5' (line 2: a decimal comma), '2,25' (line 3: a decimal comma), '0,75' (line 4: a decimal"}),
    ("numbers as SQL writes them are typed, texts not noted",
     "id,x,y,town\n1,1.5,-3,Brno\n2,2e3,+4,Opava\n3,.5,0,Brno\n4,,7,\n5,0.25,,Zlin\n", [],
     {"id": "INTEGER", "x": "DOUBLE", "y": "INTEGER", "town": "TEXT"},
     [(1, 1.5, -3, "Brno"), (2, 2000.0, 4, "Opava"), (3, 0.5, 0, "Brno"), (4, None, 7, None),
      (5, 0.25, None, "Zlin")], {}),
]

# name, the file's text, what the refusal says: nothing is made.
REFUSED = [
    ("a quote left open would take the rows after it into one field",
     'id,said\n1,"open\n2,x\n3,y\n', "line 2 of '%s' cannot be read (unexpected end of data)"),
    ("text after a closing quote would be joined to the field",
     'id,said\n1,"a" b\n', "line 2 of '%s' cannot be read (',' expected after '\"')"),
]


def load(work, name, text, switches):
    source = work / (name + ".csv")
    source.write_bytes(text.encode("utf-8"))
    database = work / (name + ".db")
    result = subprocess.run([sys.executable, str(script), str(source), str(database), "--table", "t",
                             "--csv", str(work / (name + "-copy.csv"))] + switches,
                            capture_output=True, text=True)
    return result, database


def problems_of_case(work, number, case):
    title, text, switches, types, rows, notes = case
    result, database = load(work, "case%d" % number, text, switches)
    if result.returncode != 0:
        return ["exit %d: %s" % (result.returncode, result.stderr.strip()[-300:])]
    problems = []
    with sqlite3.connect(database) as connection:
        got_types = {name: kind for _, name, kind, *_ in connection.execute("PRAGMA table_info(t)")}
        got_rows = connection.execute("SELECT * FROM t ORDER BY rowid").fetchall()
    if got_types != types:
        problems.append("types %s" % got_types)
    if got_rows != rows:
        problems.append("rows %r" % got_rows)
    noted = {line.split("'")[1]: line for line in result.stdout.splitlines() if line.startswith("csv2sqlite: note:")}
    if set(noted) != set(notes):
        problems.append("noted columns %s" % sorted(noted))
    problems += ["note on '%s' lacks \"%s\": %s" % (column, piece, noted[column])
                 for column, piece in notes.items() if column in noted and piece not in noted[column]]
    with open(work / ("case%d-copy.csv" % number), newline="", encoding="utf-8") as copy:
        copied = [tuple(row) for row in csv.reader(copy)][1:]
    with open(work / ("case%d.csv" % number), newline="", encoding="utf-8") as source:
        fields = [tuple(row) for row in csv.reader(source, delimiter=";" if ";" in text.split("\n")[0] else ",")][1:]
    if copied != fields:
        problems.append("the copy for PostgreSQL holds %r" % copied)
    return problems


def problems_of_refusal(work, number, case):
    title, text, message = case
    result, database = load(work, "refused%d" % number, text, [])
    problems = [] if result.returncode == 1 else ["exit %d" % result.returncode]
    if message % (work / ("refused%d.csv" % number)) not in result.stderr:
        problems.append("says %s" % result.stderr.strip()[-300:])
    return problems + (["%s made" % database.name] if database.exists() else [])


def problems_of_long_field(work):
    text = "id,said\n1,%s\n2,short\n" % ("x" * 200000)
    result, database = load(work, "long", text, [])
    if result.returncode != 0:
        return ["exit %d: %s" % (result.returncode, result.stderr.strip()[-300:])]
    with sqlite3.connect(database) as connection:
        lengths = connection.execute("SELECT length(said) FROM t ORDER BY id").fetchall()
    return [] if lengths == [(200000,), (5,)] else ["lengths %s" % lengths]


def peak_kib(work, rows):
    """The peak resident memory of a load of the given rows."""
    source = work / ("rows%d.csv" % rows)
    with open(source, "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["id", "town", "amount", "said"])
        for row in range(rows):
            writer.writerow([row, ["Brno", "Opava", "Zlin"][row % 3], row * 7 % 1000 + 0.5, "row %d" % row])
    process = subprocess.Popen([sys.executable, str(script), str(source), str(work / ("rows%d.db" % rows))],
                               stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss if process.returncode == 0 else None


def problems_of_memory(work):
    # Four times the rows: the old whole-file read took some 40 MB more here.
    small, large = peak_kib(work, 50000), peak_kib(work, 200000)
    if small is None or large is None:
        return ["a load failed"]
    return [] if large - small < 10 * 1024 else ["peak %d KiB for 50,000 rows, %d KiB for 200,000" % (small, large)]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        work = pathlib.Path(directory)
        checks = [(case[0], lambda number=number, case=case: problems_of_case(work, number, case))
                  for number, case in enumerate(CASES)]
        checks += [(case[0], lambda number=number, case=case: problems_of_refusal(work, number, case))
                   for number, case in enumerate(REFUSED)]
        checks += [("a field of 200,000 characters is read", lambda: problems_of_long_field(work)),
                   ("rows are streamed: memory does not grow with the file", lambda: problems_of_memory(work))]
        for title, check in checks:
            problems = check()
            print("%s: %s" % ("ok" if not problems else "FAILED", title))
            for problem in problems:
                print("  | %s" % problem)
            failures += bool(problems)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
