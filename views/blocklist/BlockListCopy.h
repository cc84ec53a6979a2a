#pragma once
// The block list as the clipboard takes it: plain text and a Rich Text table of the printed
// columns (block name, sequences, length, scores, significance, offset), one line or table row
// per block, in list order.

#include <QByteArray>
#include <QString>
#include <vector>

struct CBlockRow;

// A heading line of the titles, each followed by three blanks, then one line per row of its
// texts, each followed by a tab; lines end in CR LF.
QString BlockListPlainText(const std::vector<const CBlockRow*>& rows);
// An RTF document holding the table: a grey heading row, then a row per block whose first cell
// has the block's colour; cell edges at the running sum of the printed widths, in twips.
QByteArray BlockListRtf(const std::vector<const CBlockRow*>& rows);
// The right edge in twips of each printed column (tenths of a millimetre summed, then
// converted).
std::vector<int> BlockListCellEdges();
