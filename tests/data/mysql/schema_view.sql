-- A schema view's database: keys, a unique key, a full-text index, foreign keys, a CHECK, a trigger, views and a
-- procedure, a 1,500-row table with a 600-character text, and a view whose name holds a statement end.

CREATE TABLE customers (
  id INT NOT NULL,
  code VARCHAR(10) NOT NULL,
  name VARCHAR(40) NULL DEFAULT 'none' COMMENT 'the shown name',
  notes TEXT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY uq_code (code),
  FULLTEXT KEY ft_notes (notes)
) ENGINE=InnoDB;

CREATE TABLE orders (
  id INT NOT NULL AUTO_INCREMENT,
  customer_id INT NOT NULL,
  qty INT NOT NULL,
  PRIMARY KEY (id),
  KEY ix_customer (customer_id),
  CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customers (id),
  CONSTRAINT chk_qty CHECK (qty > 0)
) ENGINE=InnoDB;

CREATE TABLE big (
  id INT NOT NULL PRIMARY KEY,
  txt VARCHAR(700) NOT NULL
) ENGINE=InnoDB;

INSERT INTO customers VALUES (1, 'C1', 'First', 'likes tea'), (2, 'C2', NULL, NULL);
INSERT INTO orders (customer_id, qty) VALUES (1, 5), (2, 7);
INSERT INTO big (id, txt)
  WITH RECURSIVE seq (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < 39)
  SELECT a.n * 40 + b.n + 1, REPEAT('x', 600) FROM seq a, seq b WHERE a.n * 40 + b.n < 1500;

CREATE VIEW v_orders AS SELECT o.id, c.name, o.qty FROM orders o JOIN customers c ON c.id = o.customer_id;
CREATE VIEW `odd; v` AS SELECT id, code FROM customers;

DELIMITER $$
CREATE PROCEDURE p_total(OUT total INT)
BEGIN
  SELECT SUM(qty) INTO total FROM orders;
END$$
CREATE TRIGGER trg_orders BEFORE INSERT ON orders FOR EACH ROW
BEGIN
  SET NEW.qty = GREATEST(NEW.qty, 1);
END$$
DELIMITER ;
