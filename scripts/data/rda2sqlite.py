#!/usr/bin/env python3
"""Reads one data frame of an R data file (.rda: a compressed XDR
serialisation) with nothing but the standard library and writes it as a
table of an SQLite database, as CSV, or both.

    rda2sqlite.py RDA OBJECT [--sqlite DB] [--csv FILE] [--create-sql FILE]
                  [--table NAME] [--key NAME] [--rename OLD=NEW]... [--every N]
                  [--limit N]

--create-sql writes the table's CREATE TABLE statement (for loading the CSV
file into another database). Factors become their level texts (VARCHAR
columns as wide as the longest text), logical vectors 0/1, integers and doubles
stay numbers, NA becomes NULL. --key adds a first column numbering the rows
from 1 (the matrix's primary key). --rename gives a column (named in lower
case) another name, one that is no reserved word of SQL. --every N keeps every N-th row (a slice
spread over the whole file), --limit N at most N rows.
"""
import argparse
import bz2
import csv
import gzip
import lzma
import sqlite3
import struct
import sys

NILVALUE_SXP, REFSXP, NILSXP, SYMSXP, LISTSXP = 254, 255, 0, 1, 2
CHARSXP, LGLSXP, INTSXP, REALSXP, STRSXP, VECSXP = 9, 10, 13, 14, 16, 19
GLOBALENV_SXP, EMPTYENV_SXP, BASEENV_SXP = 253, 242, 241
NA_INTEGER = -(2 ** 31)


class RdaError(Exception):
    pass


def decompress(raw):
    if raw[:3] == b"BZh":
        return bz2.decompress(raw)
    if raw[:2] == b"\x1f\x8b":
        return gzip.decompress(raw)
    if raw[:6] == b"\xfd7zXZ\x00":
        return lzma.decompress(raw)
    return raw


class Reader:
    def __init__(self, data):
        self.data, self.pos, self.refs = data, 0, []

    def take(self, n):
        if self.pos + n > len(self.data):
            raise RdaError("the file ends inside an object")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def int(self):
        return struct.unpack(">i", self.take(4))[0]

    def ints(self, n):
        return list(struct.unpack(">%di" % n, self.take(4 * n)))

    def doubles(self, n):
        return list(struct.unpack(">%dd" % n, self.take(8 * n)))

    def header(self):
        magic = self.take(5)
        if magic not in (b"RDX2\n", b"RDX3\n"):
            raise RdaError("not an R data file (magic %r)" % magic)
        if self.take(2) != b"X\n":
            raise RdaError("only the XDR format is read")
        version = self.int()
        self.int(), self.int()
        if version == 3:
            self.take(self.int())  # native encoding name

    def item(self):
        flags = self.int()
        kind = flags & 0xFF
        has_attr, has_tag = bool(flags & (1 << 9)), bool(flags & (1 << 10))
        if kind in (NILVALUE_SXP, NILSXP, GLOBALENV_SXP, EMPTYENV_SXP, BASEENV_SXP):
            return None
        if kind == REFSXP:
            return self.refs[(flags >> 8) - 1]
        if kind == SYMSXP:
            name = self.item()
            self.refs.append(name)
            return name
        if kind == LISTSXP:
            pairs = []
            while True:
                attr = self.item() if has_attr else None
                tag = self.item() if has_tag else None
                pairs.append((tag, self.item()))
                flags = self.int()
                kind = flags & 0xFF
                if kind in (NILVALUE_SXP, NILSXP):
                    return dict(pairs) if all(t for t, _ in pairs) else pairs
                if kind != LISTSXP:
                    raise RdaError("unexpected pairlist element %d" % kind)
                has_attr, has_tag = bool(flags & (1 << 9)), bool(flags & (1 << 10))
        if kind == CHARSXP:
            n = self.int()
            return None if n == -1 else self.take(n).decode("utf-8", "replace")
        n = self.int()
        if kind in (LGLSXP, INTSXP):
            value = [None if v == NA_INTEGER else v for v in self.ints(n)]
        elif kind == REALSXP:
            value = [None if v != v else v for v in self.doubles(n)]
        elif kind in (STRSXP, VECSXP):
            value = [self.item() for _ in range(n)]
        else:
            raise RdaError("unsupported R object type %d" % kind)
        attributes = self.item() if has_attr else None
        return RObject(kind, value, attributes or {})


class RObject:
    def __init__(self, kind, value, attributes):
        self.kind, self.value, self.attributes = kind, value, attributes

    def column(self):
        levels = self.attributes.get("levels")
        if levels is not None:
            return text_column([None if v is None else levels.value[v - 1] for v in self.value])
        if self.kind == LGLSXP:
            return self.value, "INTEGER"
        if self.kind == INTSXP:
            return self.value, "INTEGER"
        if self.kind == REALSXP:
            whole = all(v is None or float(v).is_integer() for v in self.value)
            return ([None if v is None else int(v) for v in self.value], "INTEGER") if whole else (self.value, "REAL")
        if self.kind == STRSXP:
            return text_column(self.value)
        raise RdaError("a column of type %d is not read" % self.kind)


def text_column(values):
    width = max([len(v) for v in values if v is not None] or [1])
    return values, "VARCHAR(%d)" % width


def create_statement(table, columns):
    return 'CREATE TABLE "%s" (%s)' % (table, ", ".join('"%s" %s' % (n, t) for n, _, t in columns))


def read_frame(path, name):
    with open(path, "rb") as f:
        reader = Reader(decompress(f.read()))
    reader.header()
    objects = reader.item()
    if not isinstance(objects, dict) or name not in objects:
        raise RdaError("no object '%s' in %s" % (name, path))
    frame = objects[name]
    names = frame.attributes.get("names")
    if frame.kind != VECSXP or names is None:
        raise RdaError("'%s' is not a data frame" % name)
    return [(n.lower(), *col.column()) for n, col in zip(names.value, frame.value)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("rda", help="the R data file (.rda, compressed or not)")
    parser.add_argument("object", help="the name of the data frame in it, e.g. Fertility")
    parser.add_argument("--sqlite", metavar="DB", help="write the table into this SQLite database (made when missing)")
    parser.add_argument("--table", default="data", metavar="NAME", help="the table's name (default: data)")
    parser.add_argument("--key", metavar="NAME", help="add a first column NAME numbering the rows from 1")
    parser.add_argument("--csv", metavar="FILE", help="write the rows as CSV with a header line")
    parser.add_argument("--create-sql", metavar="FILE",
                        help="write the table's CREATE TABLE statement, for loading the CSV elsewhere")
    parser.add_argument("--rename", action="append", default=[], metavar="OLD=NEW",
                        help="give a column (named in lower case) another name; may be repeated")
    parser.add_argument("--every", type=int, default=1, metavar="N", help="keep every N-th row (default: 1)")
    parser.add_argument("--limit", type=int, default=0, metavar="N", help="keep at most N rows (default: all)")
    args = parser.parse_args()
    try:
        columns = read_frame(args.rda, args.object)
    except (OSError, RdaError, EOFError, lzma.LZMAError) as error:
        sys.exit("rda2sqlite: %s" % error)
    renames = dict(pair.split("=", 1) for pair in args.rename if "=" in pair)
    columns = [(renames.get(n, n), values, t) for n, values, t in columns]
    rows = list(zip(*[values for _, values, _ in columns]))
    if args.key:
        rows = [(i + 1, *row) for i, row in enumerate(rows)]
        columns.insert(0, (args.key, None, "INTEGER PRIMARY KEY"))
    rows = rows[::max(args.every, 1)]
    if args.limit > 0:
        rows = rows[:args.limit]
    if args.sqlite:
        db = sqlite3.connect(args.sqlite)
        db.execute('DROP TABLE IF EXISTS "%s"' % args.table)
        db.execute(create_statement(args.table, columns))
        db.executemany('INSERT INTO "%s" VALUES (%s)' % (args.table, ", ".join("?" * len(columns))), rows)
        db.commit()
        db.close()
    if args.create_sql:
        with open(args.create_sql, "w") as f:
            f.write(create_statement(args.table, columns) + ";\n")
    if args.csv:
        with open(args.csv, "w", newline="") as f:
            out = csv.writer(f, lineterminator="\n")
            out.writerow([n for n, _, _ in columns])
            out.writerows(["" if v is None else v for v in row] for row in rows)
    print("%d rows, %d columns: %s" % (len(rows), len(columns), ", ".join("%s %s" % (n, t) for n, _, t in columns)))


if __name__ == "__main__":
    main()
