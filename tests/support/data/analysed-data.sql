-- The analysed data of the tests, for SQLite and PostgreSQL alike: names
-- lower case and unquoted, keys declared, no AUTOINCREMENT, no DECIMAL.
-- Every statement ends with ';' at the end of its line.

-- Clients of the loans; one Czech name, one with a quote.
CREATE TABLE clients (clientid INTEGER PRIMARY KEY, name VARCHAR(60), born TIMESTAMP);
INSERT INTO clients (clientid, name, born) VALUES
  (1, 'Jan Novák', '1980-05-03 00:00:00'),
  (2, 'Mary O''Brien', '1975-03-05 00:00:00'),
  (3, 'Petr Dvořák', '1990-11-30 00:00:00'),
  (4, 'Anna Smith', NULL);

-- Amount with NULLs, a real rate, districts in two cases and with NULLs, a
-- boolean with NULLs, timestamps across a year change whose minimum lies at
-- noon, codes with separators, and clients (one unknown, one missing).
CREATE TABLE loans (loanid INTEGER PRIMARY KEY, amount INTEGER, rate DOUBLE PRECISION, district VARCHAR(40), paid BOOLEAN, granted TIMESTAMP, code VARCHAR(20), clientid INTEGER);
INSERT INTO loans (loanid, amount, rate, district, paid, granted, code, clientid) VALUES
  (1, 1000, 0.05, 'Praha', TRUE, '2021-12-31 12:00:00', 'AAABBBCCC', 1),
  (2, NULL, 0.1, 'PRAHA', FALSE, '2021-12-31 18:30:00', 'x;y;z', 1),
  (3, 2500, 1.5, 'O''Brien', NULL, '2022-01-01 00:00:00', 'AAABBBCCC', 2),
  (4, 500, 0.075, 'Plzeň', TRUE, '2022-03-05 00:00:00', 'x;y;z', 3),
  (5, 100000, 12.25, NULL, FALSE, '2022-01-02 08:15:30', 'BBB', NULL),
  (6, -300, 0, 'Brno', NULL, '2022-06-30 23:59:59', 'CCC', 5),
  (7, 700, 3.33, 'Ústí nad Labem', TRUE, '2022-01-01 12:00:00', 'AAABBBCCC', 2);

-- The loans of known clients, as the database joins them.
CREATE VIEW clientloans AS SELECT loans.loanid, loans.amount, clients.name FROM loans, clients WHERE loans.clientid = clients.clientid;

-- A key the data break: 2 twice.
CREATE TABLE dupkey (k INTEGER, label VARCHAR(10));
INSERT INTO dupkey (k, label) VALUES (1, 'a'), (2, 'b'), (2, 'c'), (3, 'd');

-- A key of two columns.
CREATE TABLE twokey (part INTEGER, seq INTEGER, note VARCHAR(20), PRIMARY KEY (part, seq));
INSERT INTO twokey (part, seq, note) VALUES (1, 1, 'one'), (1, 2, 'two'), (2, 1, 'three');

CREATE TABLE emptytab (id INTEGER PRIMARY KEY, note VARCHAR(10));

-- A column named by a reserved word and a time of day.
CREATE TABLE oddcols (id INTEGER PRIMARY KEY, value INTEGER, starts TIME);
INSERT INTO oddcols (id, value, starts) VALUES (1, 5, '08:30:00'), (2, NULL, '23:59:59'), (3, 7, NULL);

-- Coordinates, some missing.
CREATE TABLE places (placeid INTEGER PRIMARY KEY, x DOUBLE PRECISION, y DOUBLE PRECISION, label VARCHAR(40));
INSERT INTO places (placeid, x, y, label) VALUES
  (1, 14.42, 50.08, 'Praha'),
  (2, 16.61, 49.19, 'Brno'),
  (3, NULL, 49.74, 'Plzeň'),
  (4, 18.26, NULL, 'Ostrava'),
  (5, NULL, NULL, 'nowhere');

-- Three thousand rows.
CREATE TABLE manyrows (id INTEGER PRIMARY KEY, grp INTEGER, val DOUBLE PRECISION);
INSERT INTO manyrows (id, grp, val) WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 3000) SELECT n, n % 7, n * 0.25 FROM seq;
