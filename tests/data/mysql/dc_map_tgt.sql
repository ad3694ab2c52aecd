-- Target side of the table mapper test: the same tables, one column more in customers.

CREATE TABLE customers (
  id INT NOT NULL PRIMARY KEY,
  name VARCHAR(20) CHARACTER SET utf8mb4,
  balance DECIMAL(30,10),
  extra INT
) ENGINE=InnoDB;

CREATE TABLE codes (
  code VARCHAR(10) NOT NULL,
  label VARCHAR(20),
  UNIQUE KEY uq_code (code)
) ENGINE=InnoDB;

CREATE TABLE order_lines (
  a INT NOT NULL,
  b INT NOT NULL,
  qty INT,
  PRIMARY KEY (b, a)
) ENGINE=InnoDB;

CREATE VIEW v_customers AS SELECT id, name FROM customers;
