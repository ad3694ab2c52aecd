-- One database holding every object kind the MySQL loader reads.

CREATE TABLE kinds (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT,
  i_signed INT NOT NULL DEFAULT 0,
  big BIGINT UNSIGNED,
  dec_col DECIMAL(5,2) DEFAULT 1.50,
  flt FLOAT,
  bit_col BIT(1) DEFAULT b'1',
  ch CHAR(10) DEFAULT 'abc',
  vc VARCHAR(100) DEFAULT 'it''s',
  empty_vc VARCHAR(10) DEFAULT '',
  nul_text VARCHAR(10) DEFAULT 'NULL',
  back VARCHAR(10) DEFAULT 'a\\b',
  txt TEXT,
  en ENUM('a','b') DEFAULT 'a',
  st SET('x','y'),
  bl BLOB,
  dt DATE DEFAULT '2000-01-01',
  ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  tm TIME,
  js JSON,
  u3 VARCHAR(20) CHARACTER SET utf8mb3,
  expr INT DEFAULT (1 + 2),
  virt INT AS (i_signed * 2) VIRTUAL,
  stor INT AS (i_signed + 1) STORED,
  PRIMARY KEY (id),
  UNIQUE KEY uq_vc (vc(50)),
  KEY ix_txt (txt(20))
) ENGINE=InnoDB AUTO_INCREMENT=42 COMMENT='all kinds';

CREATE TABLE docs (
  id INT NOT NULL PRIMARY KEY,
  title VARCHAR(100),
  body TEXT,
  FULLTEXT KEY ft_doc (title, body)
) ENGINE=InnoDB;

CREATE TABLE geo (
  p POINT NOT NULL,
  SPATIAL KEY sp (p)
) ENGINE=InnoDB;

CREATE TABLE mem (
  k INT NOT NULL,
  KEY hk (k) USING HASH
) ENGINE=MEMORY;

CREATE TABLE parent (
  id INT NOT NULL PRIMARY KEY,
  a INT NOT NULL,
  b INT NOT NULL,
  UNIQUE KEY uq_ab (a, b)
) ENGINE=InnoDB;

CREATE TABLE skip_parent (
  id INT NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

CREATE TABLE child (
  id INT NOT NULL PRIMARY KEY,
  pid INT,
  a INT,
  b INT,
  sid INT,
  CONSTRAINT fk_cascade FOREIGN KEY (pid) REFERENCES parent (id) ON DELETE CASCADE ON UPDATE RESTRICT,
  CONSTRAINT fk_two FOREIGN KEY (a, b) REFERENCES parent (a, b) ON DELETE SET NULL ON UPDATE NO ACTION,
  CONSTRAINT fk_skip FOREIGN KEY (sid) REFERENCES skip_parent (id)
) ENGINE=InnoDB;

CREATE TABLE chk (
  n INT CHECK (n > 0),
  m INT,
  CONSTRAINT chk_range CHECK (m < 100)
) ENGINE=InnoDB;

CREATE TABLE filled (
  id INT NOT NULL PRIMARY KEY,
  v VARCHAR(10)
) ENGINE=InnoDB;
INSERT INTO filled VALUES (1, 'one'), (2, 'two'), (3, 'three');

-- names whose order differs between the server and a case-sensitive client comparison
CREATE TABLE `a` (x INT, KEY k_a (x));
CREATE TABLE `a-c` (x INT, KEY k_ac (x));
CREATE TABLE `ab` (x INT, KEY k_ab (x));
CREATE TABLE `a_b` (x INT, KEY k_a_b (x));
CREATE TABLE `B` (x INT, KEY k_b (x));

CREATE TABLE hist (x INT) WITH SYSTEM VERSIONING;
CREATE SEQUENCE seq_ids;

CREATE VIEW v_plain AS SELECT id, vc FROM kinds;
CREATE VIEW v_local AS SELECT id FROM kinds WHERE id > 1 WITH LOCAL CHECK OPTION;
CREATE VIEW v_casc AS SELECT id FROM v_local WHERE id < 100 WITH CASCADED CHECK OPTION;

DELIMITER $$
CREATE PROCEDURE p_count(OUT total INT)
BEGIN
  SELECT COUNT(*) INTO total
  FROM kinds;
END$$

CREATE FUNCTION f_twice(v INT) RETURNS INT DETERMINISTIC
BEGIN
  RETURN v * 2;
END$$

CREATE TRIGGER trg_kinds BEFORE INSERT ON kinds FOR EACH ROW
BEGIN
  SET NEW.i_signed = NEW.i_signed + 1;
END$$

CREATE TRIGGER trg_skip AFTER UPDATE ON skip_parent FOR EACH ROW
BEGIN
  SET @hit = 1;
END$$
DELIMITER ;
