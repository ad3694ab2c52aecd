#pragma once

#include "datacompare/dc_cell.h"

#include <QString>

// Server modes of the cell text: 0 plain, 1 a MySQL side takes part (changes code 30 only), 2 an Oracle side takes
// part (its own decoding of every cell).
constexpr int DCServerModePlain = 0;
constexpr int DCServerModeMySQL = 1;
constexpr int DCServerModeOracle = 2;

// The text of a stored cell as it is shown, compared, filtered, exported and scripted. A NULL cell gives an empty
// text. A cell that cannot be read (unknown code, wrong size for its code, undecodable text, a date out of range)
// gives an empty text and says why in Error; these texts become script values, so nothing is guessed.
// Separators are fixed (":" and "."), never the locale's.
QString CellValueText(const TZelvoData& Cell, bool BinaryAsHex, bool BoolAsText, int ServerMode, QString& Error);
// Empty when a stored cell's size fits its value type as the row readers write it (an int cell is 4 bytes, a UTF-16
// text an even number), else why not. OracleSide: the Oracle reader wrote the cell (its dates and times are texts).
QString CellSizeFault(const TZelvoData& Cell, bool OracleSide);
// Whether CellValueText reads the cell's bytes as UTF-8 text (a reader of plain ASCII bytes may then copy them).
bool CellTextIsUtf8(const TZelvoData& Cell, int ServerMode);

// A float cell (4 bytes a single, 8 a double) as the shortest text that reads back to the same bits; currency keeps
// four decimals when those read back to the same value.
QString CellFloatText(const TZelvoData& Cell, QString& Error);

// Not strict: any character below 25 or from 128 to 254. Strict: 1 to 8, 11, 12 or 14 to 24.
bool HasControlChars(const QString& Text, bool Strict);
