#!/usr/bin/env python3
"""Loads a CSV file (a header line of column names, then one line per row)
into a new table of an SQLite database, so that the programs can read it as
their analysed data.

A column whose every value is a whole number becomes INTEGER, one whose
every value is a number DOUBLE, any other TEXT; an empty field is NULL. The
table is named after the file (letters, digits and '_' kept, in lower case)
unless --table names it. An existing table of that name is refused.
"""
import argparse
import csv
import re
import sqlite3
import sys


def kind_of(values):
    present = [v for v in values if v != ""]
    if not present:
        return "TEXT"
    if all(re.fullmatch(r"[-+]?\d+", v) for v in present):
        return "INTEGER"
    try:
        for v in present:
            float(v)
        return "DOUBLE"
    except ValueError:
        return "TEXT"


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("csv", help="the CSV file (comma-separated, UTF-8, a header line first)")
    parser.add_argument("database", help="the SQLite database file (made when missing)")
    parser.add_argument("--table", help="the table's name (default: from the CSV file's name)")
    arguments = parser.parse_args()
    for name in (arguments.csv, arguments.database):
        if name.startswith("-") and name != "-":
            parser.error("'%s' looks like a switch" % name)
    with open(arguments.csv, newline="", encoding="utf-8-sig") as source:
        rows = list(csv.reader(source))
    if not rows or not rows[0]:
        sys.exit("csv2sqlite: error: '%s' has no header line" % arguments.csv)
    header, body = rows[0], rows[1:]
    for number, row in enumerate(body, start=2):
        if len(row) != len(header):
            sys.exit("csv2sqlite: error: line %d of '%s' has %d fields, the header %d"
                     % (number, arguments.csv, len(row), len(header)))
    kinds = [kind_of([row[i] for row in body]) for i in range(len(header))]
    table = arguments.table or table_name_of(arguments.csv)
    database = sqlite3.connect(arguments.database)
    if database.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", (table,)).fetchone():
        sys.exit("csv2sqlite: error: '%s' holds a table '%s' already" % (arguments.database, table))
    columns = ", ".join('"%s" %s' % (name, kind) for name, kind in zip(header, kinds))
    database.execute('CREATE TABLE "%s" (%s)' % (table, columns))
    marks = ", ".join("?" * len(header))
    database.executemany('INSERT INTO "%s" VALUES (%s)' % (table, marks),
                         ([converted(v, k) for v, k in zip(row, kinds)] for row in body))
    database.commit()
    database.close()
    print("csv2sqlite: %d rows into the table %s (%s)"
          % (len(body), table, ", ".join("%s %s" % pair for pair in zip(header, kinds))))


if __name__ == "__main__":
    main()
