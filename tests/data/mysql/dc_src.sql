-- Source side of the data compare test: the same tables as dc_tgt.sql, rows inserted, deleted and changed.
SET SESSION sql_mode = '';

CREATE TABLE people (
  id INT NOT NULL PRIMARY KEY,
  name VARCHAR(40) CHARACTER SET utf8mb4,
  note VARCHAR(20),
  bin VARBINARY(20),
  amount DECIMAL(30,10),
  born DATETIME(6),
  ts TIMESTAMP NULL DEFAULT NULL,
  dur TIME,
  d DATE,
  big LONGBLOB,
  body TEXT CHARACTER SET utf8mb4
) ENGINE=InnoDB;

INSERT INTO people (id, name) VALUES (1, 'same');
INSERT INTO people (id, name) VALUES (2, CONCAT('smile ', CHAR(0xF09F9880 USING utf8mb4)));
INSERT INTO people (id, name) VALUES (3, 'only in source');
INSERT INTO people (id, note) VALUES (5, NULL);
INSERT INTO people (id, note) VALUES (6, NULL);
INSERT INTO people (id, bin) VALUES (7, NULL);
INSERT INTO people (id, bin) VALUES (8, X'000A0D275CFF');
INSERT INTO people (id, bin) VALUES (9, X'000A0D275CFF');
INSERT INTO people (id, amount) VALUES (10, 12345678901234567890.1234567890);
INSERT INTO people (id, born) VALUES (11, '2024-02-29 10:00:00.000001');
INSERT INTO people (id, dur) VALUES (12, '100:00:00');
INSERT INTO people (id, d, born) VALUES (13, '0000-00-00', '0000-00-00 00:00:00');
INSERT INTO people (id, big) VALUES (14, REPEAT('ab', 51200));
INSERT INTO people (id, big) VALUES (15, REPEAT('ab', 51200));
INSERT INTO people (id, body) VALUES (16, CONCAT(CHAR(0xF09F9880 USING utf8mb4), CHAR(0xEFBC81 USING utf8mb4), '''',
  CHAR(92), CHAR(10), 'x', CHAR(13), CHAR(10), 'y', CHAR(0 USING utf8mb4)));
INSERT INTO people (id, body) VALUES (17, CONCAT('a', CHAR(10), 'b'));
INSERT INTO people (id, ts) VALUES (18, '2024-01-01 00:00:00');
INSERT INTO people (id, note) VALUES (19, '');

CREATE TABLE keys_ci (
  k VARCHAR(10) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci NOT NULL PRIMARY KEY,
  v INT
) ENGINE=InnoDB;

INSERT INTO keys_ci VALUES ('abc', 1), ('z', 2), ('B', 3), ('a', 4), ('_x', 5), ('a b', 6), ('a!', 7), ('c', 8),
  (CHAR(0xF09F9880 USING utf8mb4), 10), (CHAR(0xEFBC81 USING utf8mb4), 11);

CREATE TABLE latin (
  k VARCHAR(10) CHARACTER SET latin1 NOT NULL PRIMARY KEY,
  v INT
) ENGINE=InnoDB;

INSERT INTO latin VALUES (CONVERT(CHAR(0xE282AC USING utf8mb4) USING latin1), 1), ('e', 2), ('f', 3);

CREATE TABLE comp (
  a INT NOT NULL,
  b VARCHAR(5) NOT NULL,
  qty INT,
  PRIMARY KEY (b, a)
) ENGINE=InnoDB;

INSERT INTO comp VALUES (2, 'x', 1), (1, 'y', 2), (10, 'x', 3), (9, 'x', 4);

CREATE TABLE nokey (
  a INT,
  b VARCHAR(5)
) ENGINE=InnoDB;

INSERT INTO nokey VALUES (1, 'p'), (2, 'q');
