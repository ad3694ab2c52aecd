-- The desired state of the round trip: every way a table, column, index, key, view, routine and trigger can
-- differ from roundtrip_tgt.sql.

CREATE TABLE only_src (
  id INT NOT NULL PRIMARY KEY,
  name VARCHAR(20)
) ENGINE=InnoDB;
INSERT INTO only_src VALUES (1, 'a');

CREATE TABLE parent (
  id INT NOT NULL,
  code INT NOT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_code (code)
) ENGINE=InnoDB;
INSERT INTO parent VALUES (1, 10), (2, 20);

CREATE TABLE coll (
  id INT NOT NULL PRIMARY KEY,
  txt VARCHAR(20)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

CREATE TABLE ai (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  v INT
) ENGINE=InnoDB AUTO_INCREMENT=1000;

CREATE TABLE cols (
  id INT NOT NULL PRIMARY KEY,
  c_add INT NULL,
  c_type BIGINT,
  c_size VARCHAR(20),
  c_null INT NOT NULL,
  c_defadd INT DEFAULT 5,
  c_defchg VARCHAR(10) DEFAULT 'new',
  c_defdel INT,
  c_cs VARCHAR(10) CHARACTER SET utf8mb4,
  c_gen INT AS (c_type * 3) VIRTUAL,
  c_ts TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP
) ENGINE=InnoDB;

CREATE TABLE idx (
  id INT NOT NULL,
  a INT NOT NULL,
  b INT,
  t VARCHAR(100),
  doc TEXT,
  title VARCHAR(50),
  g POINT NOT NULL,
  PRIMARY KEY (id, a),
  KEY ix_add (b),
  UNIQUE KEY ix_uniq (a),
  KEY ix_prefix (t(20)),
  KEY ix_cols (a, b),
  FULLTEXT KEY ft_doc (doc, title),
  SPATIAL KEY sp_g (g)
) ENGINE=InnoDB;

CREATE TABLE child (
  id INT NOT NULL PRIMARY KEY,
  pid INT,
  pcode INT,
  qty INT,
  CONSTRAINT fk_act FOREIGN KEY (pid) REFERENCES parent (id) ON DELETE CASCADE,
  CONSTRAINT fk_cols FOREIGN KEY (pcode) REFERENCES parent (code),
  CONSTRAINT chk_qty CHECK (qty >= 0),
  CONSTRAINT chk_new CHECK (qty < 1000)
) ENGINE=InnoDB;

CREATE TABLE ai_pk (
  id INT NOT NULL AUTO_INCREMENT,
  k INT NOT NULL,
  PRIMARY KEY (id, k)
) ENGINE=InnoDB AUTO_INCREMENT=3;

CREATE TABLE fk_ix (
  id INT NOT NULL PRIMARY KEY,
  pid INT,
  v INT,
  KEY k_pid (pid, v),
  CONSTRAINT fk_ix_p FOREIGN KEY (pid) REFERENCES parent (id)
) ENGINE=InnoDB;

CREATE TABLE inv (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE,
  v INT COMMENT 'the value',
  ts TIMESTAMP NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP,
  g INT AS (v * 2) VIRTUAL INVISIBLE,
  PRIMARY KEY (id),
  KEY ix_desc (v, ts DESC)
) ENGINE=InnoDB AUTO_INCREMENT=3;

CREATE VIEW v_join AS SELECT p.id AS PID, p.code, c.id AS CID, c.qty FROM parent p JOIN child c ON c.pid = p.id;
CREATE VIEW v_def AS SELECT id, name FROM only_src;
CREATE VIEW v_opt AS SELECT id, code FROM parent WHERE code > 0 WITH CASCADED CHECK OPTION;

DELIMITER $$
CREATE PROCEDURE p_body()
BEGIN
  SELECT 2;
END$$
CREATE FUNCTION f_src(x INT) RETURNS INT DETERMINISTIC
BEGIN
  RETURN x * 2;
END$$
CREATE TRIGGER trg_body BEFORE INSERT ON child FOR EACH ROW
BEGIN
  SET NEW.qty = IFNULL(NEW.qty, 1);
END$$
CREATE TRIGGER trg_time AFTER UPDATE ON parent FOR EACH ROW
BEGIN
  SET @zelvo_last = NEW.id;
END$$
CREATE TRIGGER trg_src AFTER INSERT ON parent FOR EACH ROW
BEGIN
  SET @zelvo_new = NEW.id;
END$$
DELIMITER ;
SET @zelvo_mode = @@SQL_MODE;
SET SQL_MODE = 'STRICT_ALL_TABLES';
DELIMITER $$
CREATE PROCEDURE p_strict()
BEGIN
  SELECT 'strict';
END$$
DELIMITER ;
SET SQL_MODE = @zelvo_mode;
