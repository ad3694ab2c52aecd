-- The database the round trip brings in line with roundtrip_src.sql; its tables hold rows.

CREATE TABLE only_tgt (
  id INT NOT NULL PRIMARY KEY
) ENGINE=InnoDB;

CREATE TABLE parent (
  id INT NOT NULL,
  code INT NOT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_code (code)
) ENGINE=InnoDB;
INSERT INTO parent VALUES (1, 10), (2, 20), (3, 30);

CREATE TABLE coll (
  id INT NOT NULL PRIMARY KEY,
  txt VARCHAR(20)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
INSERT INTO coll VALUES (1, 'Abc'), (2, 'abd'), (3, NULL);

CREATE TABLE ai (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  v INT
) ENGINE=InnoDB AUTO_INCREMENT=10;
INSERT INTO ai (id, v) VALUES (1, 1), (2, 2), (3, 3);

CREATE TABLE cols (
  id INT NOT NULL PRIMARY KEY,
  c_type INT,
  c_size VARCHAR(10),
  c_null INT NULL,
  c_defadd INT,
  c_defchg VARCHAR(10) DEFAULT 'old',
  c_defdel INT DEFAULT 7,
  c_cs VARCHAR(10) CHARACTER SET latin1,
  c_gen INT AS (c_type * 2) VIRTUAL,
  c_drop INT,
  c_ts TIMESTAMP NOT NULL DEFAULT '2000-01-01 00:00:00' ON UPDATE CURRENT_TIMESTAMP
) ENGINE=InnoDB;
INSERT INTO cols (id, c_type, c_size, c_null, c_defadd, c_cs, c_drop)
  VALUES (1, 1, 'abc', 1, 1, 'x', 9), (2, 2, 'de', 2, NULL, 'y', 8), (3, 3, NULL, 3, 3, NULL, 7);

CREATE TABLE idx (
  id INT NOT NULL,
  a INT NOT NULL,
  b INT,
  t VARCHAR(100),
  doc TEXT,
  title VARCHAR(50),
  g POINT NOT NULL,
  PRIMARY KEY (id),
  KEY ix_drop (t),
  KEY ix_uniq (a),
  KEY ix_prefix (t(10)),
  KEY ix_cols (a),
  FULLTEXT KEY ft_doc (doc),
  SPATIAL KEY sp_g (g)
) ENGINE=InnoDB;
INSERT INTO idx VALUES (1, 1, 1, 'one', 'doc one', 'first', POINT(1, 1)), (2, 2, NULL, 'two', 'doc two', 'second', POINT(2, 2));

CREATE TABLE child (
  id INT NOT NULL PRIMARY KEY,
  pid INT,
  pcode INT,
  qty INT,
  CONSTRAINT fk_act FOREIGN KEY (pid) REFERENCES parent (id) ON DELETE RESTRICT,
  CONSTRAINT fk_cols FOREIGN KEY (pid) REFERENCES parent (id),
  CONSTRAINT chk_qty CHECK (qty > 0)
) ENGINE=InnoDB;
INSERT INTO child VALUES (1, 1, 10, 5), (2, 2, 20, 6);

CREATE TABLE ai_pk (
  id INT NOT NULL AUTO_INCREMENT,
  k INT NOT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB;
INSERT INTO ai_pk (k) VALUES (1), (2);

CREATE TABLE fk_ix (
  id INT NOT NULL PRIMARY KEY,
  pid INT,
  v INT,
  KEY k_pid (pid),
  CONSTRAINT fk_ix_p FOREIGN KEY (pid) REFERENCES parent (id)
) ENGINE=InnoDB;
INSERT INTO fk_ix VALUES (1, 1, 1), (2, 2, 2);

CREATE TABLE inv (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT,
  v INT COMMENT 'old',
  ts TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (id),
  KEY ix_desc (v, ts)
) ENGINE=InnoDB;
INSERT INTO inv (v) VALUES (1), (2);

CREATE VIEW v_join AS SELECT p.id AS PID, p.code FROM parent p JOIN child c ON c.pid = p.id;
CREATE VIEW v_def AS SELECT id FROM parent;
CREATE VIEW v_opt AS SELECT id, code FROM parent WHERE code > 0;

DELIMITER $$
CREATE PROCEDURE p_body()
BEGIN
  SELECT 1;
END$$
CREATE PROCEDURE p_tgt()
BEGIN
  SELECT 3;
END$$
CREATE TRIGGER trg_body BEFORE INSERT ON child FOR EACH ROW
BEGIN
  SET NEW.qty = IFNULL(NEW.qty, 0);
END$$
CREATE TRIGGER trg_time BEFORE UPDATE ON parent FOR EACH ROW
BEGIN
  SET @zelvo_last = NEW.id;
END$$
CREATE TRIGGER trg_tgt AFTER DELETE ON parent FOR EACH ROW
BEGIN
  SET @zelvo_gone = OLD.id;
END$$
CREATE PROCEDURE p_strict()
BEGIN
  SELECT 'loose';
END$$
DELIMITER ;
