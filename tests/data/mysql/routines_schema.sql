-- A schema as a project ships it: tables, a view, routines and triggers between DELIMITER lines.
CREATE TABLE rs_items (
  id INT NOT NULL PRIMARY KEY COMMENT 'the key; never reused',
  name VARCHAR(40) NOT NULL COMMENT 'shown name',
  note TEXT
) ENGINE=InnoDB COMMENT 'items of the shop';
CREATE TABLE rs_log (item_id INT, happened DATETIME, text VARCHAR(200)) COMMENT='what happened';
ALTER TABLE rs_log ADD COLUMN who VARCHAR(40) COMMENT 'plain';
ALTER TABLE rs_log COMMENT 'changes';
CREATE VIEW rs_named AS
  SELECT id, name
  FROM rs_items
  WHERE name <> '';

DELIMITER $$
-- adds an item and logs it
CREATE PROCEDURE rs_add(IN p_id INT, IN p_name VARCHAR(40))
BEGIN
  /* one row; the log says so */
  INSERT INTO rs_items (id, name) VALUES (p_id, p_name);
  IF p_id > 100 THEN
    INSERT INTO rs_log VALUES (p_id, NOW(), 'big id; see
the rules', CURRENT_USER());
  END IF;
END$$

CREATE FUNCTION rs_label(p_id INT) RETURNS VARCHAR(60)
  DETERMINISTIC
  READS SQL DATA
BEGIN
  DECLARE v VARCHAR(40);
  SELECT name INTO v FROM rs_items WHERE id = p_id;
  RETURN CONCAT('It''s ', IFNULL(v, '?'));
END$$
DELIMITER ;

DELIMITER //
CREATE TRIGGER rs_items_ai AFTER INSERT ON rs_items FOR EACH ROW
BEGIN
  INSERT INTO rs_log VALUES (NEW.id, NOW(), CONCAT('added ', NEW.name), NULL);
END//
CREATE TRIGGER rs_items_bu BEFORE UPDATE ON rs_items FOR EACH ROW
  SET NEW.note = CONCAT(IFNULL(OLD.note, ''), '; changed')//
DELIMITER ;
CREATE INDEX rs_log_item ON rs_log (item_id);
