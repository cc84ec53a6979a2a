/*
 * Edits a copy of a CSimBlock in a dialog. A CTilxCtrl shows each included member's sequence,
 * padded so that block columns line up, plus a row for the original block, and the selected column
 * range is the block's current extent. Range selections, edge drags, Shift/Ctrl+arrow keys and
 * name clicks that include or exclude members all reshape the copy through ClipToIncludedSequences
 * and PlaceBlock. Recompute then rescores the copy and refreshes the original/current value table.
 * m_lastRange holds the range in force and is put back whenever a change is refused. Only accept
 * writes the copy back, and only when it differs.
 */
#include "blockedit/BlockEditDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "BlockProject.h"
#include "BlockSignificance.h"
#include "StoredColour.h"
#include "blockedit/BlockEditRows.h"
#include "rows/TilxCtrl.h"

namespace {

// The standard colours of a colour box, red in the low byte.
constexpr std::uint32_t kStandardColours[] = {
    0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF, 0x00FF00FF, 0x00FFFF00, 0x00000080, 0x00008000,
    0x00800000, 0x00008080, 0x00800080, 0x00808000, 0x00C0C0C0, 0x00808080, 0x00000000, 0x00FFFFFF};

QFont ValueFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // The style hint lets Qt fall back to some sans-serif font where this family is missing.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    return font;
}

QString SignificanceText(const CBlockSignificance& significance) {
    // Any state other than significant or not significant reads "n/a".
    const char* word = significance.state == kSignificant      ? "yes"
                       : significance.state == kNotSignificant ? "no"
                                                               : "n/a";
    if (significance.state == kNotEvaluated)
        return QString::fromLatin1(word);
    // For example, a significant block with p = 0.000123 shows "yes (1.2e-04)".
    return QString::asprintf("%s (%.1e)", word, significance.p);
}

QIcon ColourIcon(std::uint32_t colour) {
    QPixmap swatch(24, 12);
    swatch.fill(StoredColour(colour, Qt::white));
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    // The rect is shrunk by one pixel so that the one-pixel border stays inside the 24x12 swatch.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

}  // namespace

CBlockEditDlg::CBlockEditDlg(CSimBlock& block, const CBlockProject& project, QWidget* parent)
    : QDialog(parent), m_block(block), m_project(project), m_copy(block) {
    setWindowTitle(QStringLiteral("Edit Block"));
    setSizeGripEnabled(true);
    resize(740, 400);
    auto* layout = new QVBoxLayout(this);

    m_ctrl = new CTilxCtrl(this);
    m_ctrl->setObjectName(QStringLiteral("TilxCtrl"));
    CTilxCtrl::Flags flags = m_ctrl->GetFlags();
    flags.perRowSelection = false;
    flags.clickTogglesName = true;
    flags.showNumbers = true;
    m_ctrl->SetFlags(flags);
    // The viewport filter catches mouse presses and the control filter catches key presses, and
    // both go to eventFilter.
    m_ctrl->viewport()->installEventFilter(this);
    m_ctrl->installEventFilter(this);
    layout->addWidget(m_ctrl, 1);

    auto* values = new QGridLayout;
    m_restore = new QPushButton(QStringLiteral("Restore to\noriginal"), this);
    values->addWidget(m_restore, 0, 0, 3, 1);
    const char* captions[kValueCount] = {"m", "Length", "MP-score", "SP-score", "Significant?"};
    const char* lines[2] = {"original:", "current:"};
    for (int column = 0; column < kValueCount; ++column) {
        auto* caption = new QLabel(QString::fromLatin1(captions[column]), this);
        caption->setAlignment(Qt::AlignCenter);
        values->addWidget(caption, 0, column + 2);
    }
    for (int line = 0; line < 2; ++line) {
        auto* caption = new QLabel(QString::fromLatin1(lines[line]), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values->addWidget(caption, line + 1, 1);
        for (int column = 0; column < kValueCount; ++column) {
            m_values[line][column] = new QLabel(this);
            m_values[line][column]->setFont(ValueFont());
            m_values[line][column]->setAlignment(Qt::AlignCenter);
            values->addWidget(m_values[line][column], line + 1, column + 2);
        }
    }
    layout->addLayout(values);

    auto* bottom = new QGridLayout;
    m_name = new QLineEdit(QString::fromStdString(block.Name()), this);
    m_colourBox = new QComboBox(this);
    bottom->addWidget(new QLabel(QStringLiteral("block name:"), this), 0, 0);
    bottom->addWidget(m_name, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("block color:"), this), 1, 0);
    bottom->addWidget(m_colourBox, 1, 1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    bottom->addWidget(buttons, 0, 3, 2, 1);
    bottom->setColumnStretch(2, 1);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &CBlockEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBlockEditDlg::reject);
    connect(m_restore, &QPushButton::clicked, this, &CBlockEditDlg::Restore);
    connect(m_ctrl, &CTilxCtrl::rowRangeSelected, this, [this](int, int start, int end) {
        // A leftward drag reports start after end, so the two are ordered before SetRange.
        SetRange({std::min(start, end), std::max(start, end)});
    });
    // A selection that ended empty gets the last range back, so the block never is.
    connect(m_ctrl, &CTilxCtrl::mouseSelectionCompleted, this,
            [this] { ApplyRangeToRows(m_lastRange); });
    connect(m_ctrl, &CTilxCtrl::rowSelectedChanged, this, [this](int row, bool selected) {
        // m_building keeps selection changes made by BuildRows, or by a refused toggle, from
        // counting as the user's inclusion choice.
        if (!m_building)
            SetIncluded(row, selected);
    });

    // m_lengths is indexed by member index, with 0 for a member whose molecule is not found, and
    // is filled once for clipping.
    for (int i = 0; i < m_copy.MemberCount(); ++i) {
        const CSxMolX* molecule = project.BlockMoleculeAt(m_copy.Member(i));
        m_lengths.push_back(molecule ? static_cast<int>(molecule->Sequence().size()) : 0);
    }
    // BuildRows must run before FillColourBox, whose colour handler repaints m_originalRow, and
    // ShowValues comes last to show the built state.
    BuildRows();
    FillColourBox();
    ShowValues();
    m_ctrl->setFocus();
}

CBlockEditDlg::~CBlockEditDlg() = default;

std::vector<std::uint32_t> CBlockEditDlg::ColourTable(const CBlockProject& project,
                                                      std::uint32_t blockColour) {
    // The block's own colour is put in front when it is missing, so the lookup on 621 always finds
    // it.
    std::vector<std::uint32_t> table(std::begin(kStandardColours), std::end(kStandardColours));
    for (std::uint32_t colour : project.Params().Palette()) {
        if (std::ranges::find(table, colour) == table.end())
            table.push_back(colour);
    }
    if (std::ranges::find(table, blockColour) == table.end())
        table.insert(table.begin(), blockColour);
    return table;
}

void CBlockEditDlg::FillColourBox() {
    const std::vector<std::uint32_t> table = ColourTable(m_project, m_copy.Colour());
    for (std::uint32_t colour : table) {
        const QString name =
            colour == kNoColour ? QStringLiteral("none") : StoredColour(colour, Qt::white).name();
        m_colourBox->addItem(ColourIcon(colour), name, QVariant::fromValue(colour));
    }
    m_colourBox->setCurrentIndex(
        static_cast<int>(std::ranges::find(table, m_copy.Colour()) - table.begin()));
    // The handler is connected only after filling and selecting, so the currentIndexChanged
    // signals from addItem and setCurrentIndex do not write to m_copy.
    connect(m_colourBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_copy.SetColour(m_colourBox->itemData(index).toUInt());
        if (m_originalRow)
            m_originalRow->SetColour(m_copy.Colour());
        m_ctrl->viewport()->update();
    });
}

void CBlockEditDlg::BuildRows() {
    m_building = true;
    m_ctrl->RemoveAllRows();
    // The frame is recomputed from the copy on each rebuild, so row padding follows the current
    // layout.
    m_frame = BlockEditFrameOf(m_copy);
    for (int i = 0; i < m_copy.MemberCount(); ++i) {
        if (!m_copy.IsIncluded(i))
            continue;
        const CSxMolX* molecule = m_project.BlockMoleculeAt(m_copy.Member(i));
        const std::string sequence = molecule ? molecule->Sequence() : std::string();
        const QString name = molecule ? QString::fromStdString(molecule->Name()) : QString();
        // A member with TextStart 3 and sequence "MKV" gets "   MKV"; a negative start is clamped
        // to no padding.
        std::string text(static_cast<std::size_t>(std::max(0, m_frame.TextStart(i))), ' ');
        text += sequence;
        m_ctrl->AddRow(std::make_unique<CBlockEditWnd>(name, std::move(text), i));
        // Each shown row starts selected, meaning included; m_building keeps this from reaching
        // SetIncluded.
        m_ctrl->SetRowSelected(m_ctrl->RowCount() - 1, true);
    }
    auto original =
        std::make_unique<COrigBlockWnd>(OriginalColumns(m_copy, m_frame), m_copy.Colour());
    m_originalRow = original.get();
    m_ctrl->AddRow(std::move(original));
    m_ctrl->Relayout();
    // For example, reference 10 and current width 5 give the columns [10, 15).
    const CColumnRange range{m_frame.reference,
                             m_frame.reference + m_copy.Width(CSimBlock::kCurrent)};
    m_lastRange = range;
    ApplyRangeToRows(range);
    const int length = range.end - range.start;
    const int visible = m_ctrl->VisibleColumnCount();
    if (range.start < m_ctrl->FirstColumn() || range.end > m_ctrl->FirstColumn() + visible)
        m_ctrl->ScrollToColumn(range.start - std::max(0, (visible - length) / 2));
    m_restore->setEnabled(!m_copy.IsUnedited());
    m_building = false;
}

void CBlockEditDlg::ApplyRangeToRows(CColumnRange range) {
    for (int i = 0; i < m_ctrl->RowCount(); ++i) {
        // The original-block row is not a CBlockEditWnd, so it keeps its own columns.
        if (dynamic_cast<CBlockEditWnd*>(m_ctrl->RowAt(i)))
            m_ctrl->SetRowSelection(i, range);
    }
}

void CBlockEditDlg::SetRange(CColumnRange range) {
    // Only columns inside every included member's sequence hold the block.
    range = ClipToIncludedSequences(m_copy, m_frame, m_lengths, range);
    // An empty range, or the same one again (an edge let go where it was), changes nothing.
    if (range.IsEmpty() || range == m_lastRange) {
        // The control may already show the refused selection, so the last range is drawn again.
        ApplyRangeToRows(m_lastRange);
        return;
    }
    m_lastRange = range;
    ApplyRangeToRows(range);
    PlaceBlock(m_copy, m_frame, range);
    Recompute();
}

void CBlockEditDlg::SetIncluded(int row, bool included) {
    const auto* member = dynamic_cast<const CBlockEditWnd*>(m_ctrl->RowAt(row));
    if (!member)
        return;
    // Row positions skip members that were excluded when the rows were built, so the member index
    // comes from the row itself.
    const int index = member->Member();
    m_copy.SetIncluded(index, included);
    const CColumnRange clipped = ClipToIncludedSequences(m_copy, m_frame, m_lengths, m_lastRange);
    // The last member stays, and one whose sequence misses the block entirely stays out.
    if (m_copy.SequenceCount(CSimBlock::kCurrent) == 0 || clipped.IsEmpty()) {
        // The model and the row are both reverted, and m_building keeps the reverted row from
        // calling back into this method.
        m_copy.SetIncluded(index, !included);
        m_building = true;
        m_ctrl->SetRowSelected(row, !included);
        m_building = false;
        return;
    }
    m_lastRange = clipped;
    ApplyRangeToRows(clipped);
    PlaceBlock(m_copy, m_frame, clipped);
    Recompute();
    m_ctrl->viewport()->update();
}

void CBlockEditDlg::Restore() {
    m_copy.ResetCurrentLayout();
    // BuildRows also recomputes the frame and m_lastRange, and re-enables Restore from IsUnedited.
    BuildRows();
    ShowValues();
}

void CBlockEditDlg::Recompute() {
    // The current layout is rescored against the block set's molecules with the project matrix,
    // and the score is stored before the values are shown.
    m_copy.SetCurrentScore(m_copy.LayoutScore(CSimBlock::kCurrent, m_project.BlockSet().Molecules(),
                                              m_project.Params().Matrix(), 0));
    m_restore->setEnabled(!m_copy.IsUnedited());
    ShowValues();
}

void CBlockEditDlg::ShowValues() {
    const CQuilterParams& params = m_project.Params();
    for (int line = 0; line < 2; ++line) {
        const auto layout = line == 0 ? CSimBlock::kOriginal : CSimBlock::kCurrent;
        const CBlockSignificance significance = EvaluateBlockSignificance(
            m_copy, &m_project.BlockSet(), params.Matrix(), params.ExpectationLimit(), layout);
        m_values[line][kValueM]->setText(QString::number(m_copy.SequenceCount(layout)));
        m_values[line][kValueLength]->setText(QString::number(m_copy.Width(layout)));
        // The mean pair score is shown with one decimal, e.g. "12.3".
        m_values[line][kValueMp]->setText(QString::asprintf("%.1f", m_copy.MeanPairScore(layout)));
        m_values[line][kValueSp]->setText(QString::number(m_copy.Score(layout)));
        m_values[line][kValueSignificant]->setText(SignificanceText(significance));
    }
}

QString CBlockEditDlg::ValueText(int line, int column) const {
    // Any line or column outside the table gives an empty string.
    return line >= 0 && line < 2 && column >= 0 && column < kValueCount
               ? m_values[line][column]->text()
               : QString();
}

bool CBlockEditDlg::MoveEdge(int key, Qt::KeyboardModifiers modifiers) {
    const int step = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    // Only Left and Right with Shift or Ctrl move an edge; Ctrl moves the start and otherwise
    // Shift moves the end, so Ctrl+Shift acts as Ctrl.
    if (step == 0 || !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    CColumnRange range = m_lastRange;
    if (modifiers & Qt::ControlModifier)
        range.start += step;
    else
        range.end += step;
    SetRange(range);
    // From [10, 15), Shift+Right gives [10, 16) and scrolls to 16; Ctrl+Left gives [9, 15) and
    // scrolls to 9.
    m_ctrl->ScrollToShowColumn(step > 0 && !(modifiers & Qt::ControlModifier) ? range.end
                                                                              : range.start);
    return true;
}

bool CBlockEditDlg::eventFilter(QObject* watched, QEvent* event) {
    // A consumed key never reaches the control, so the control does not move its own selection.
    if (watched == m_ctrl && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (MoveEdge(key->key(), key->modifiers()))
            return true;
    }
    if (watched == m_ctrl->viewport() && event->type() == QEvent::MouseButtonPress) {
        // In the sequence area only an edge of the block or a Shift-click changes it: a plain
        // click never starts a new range here.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && position.x() >= m_ctrl->SequenceArea().left() &&
            !(mouse->modifiers() & Qt::ShiftModifier)) {
            const CScrollWnd* row = m_ctrl->RowAt(m_ctrl->RowAtY(position.y()));
            const bool onEdge = row && row->IsSelectable() &&
                                SelectionEdgeAt(m_ctrl->Axis(), position.x(), row->Selection()) !=
                                    SelectionEdge::kNone;
            // Swallowing the press stops the control from starting a new range; clicks in the name
            // area, right clicks and Shift-clicks pass through.
            if (!onEdge)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CBlockEditDlg::accept() {
    m_copy.SetName(m_name->text().toStdString());
    // When nothing changed, the name included, the dialog ends as rejected, so the caller sees no
    // edit.
    if (m_copy == m_block) {
        reject();
        return;
    }
    m_block = m_copy;
    QDialog::accept();
}
