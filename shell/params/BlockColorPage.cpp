/*
 * A parameters page for block colours. The left list starts with the parameters' palette. The
 * right list shows every colour-cube entry, each passed through ListedCubeColour with the window
 * background. Double-clicking an available colour appends it to the block list, and
 * double-clicking a block colour removes it. Apply writes the block list back as the palette.
 */
#include "BlockColorPage.h"

#include <QGridLayout>
#include <QLabel>

#include "ColorListBox.h"
#include "QuilterParams.h"
#include "layout/ColourCube.h"

namespace {

// A colour as a stored value, red in the low byte.
std::uint32_t StoredValueOf(const QColor& colour) {
    // Red 0x12, green 0x34, blue 0x56 pack to 0x563412; alpha is dropped.
    return static_cast<std::uint32_t>(colour.red()) |
           static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

}  // namespace

CBlockColorPage::CBlockColorPage(const CQuilterParams& params, QWidget* parent)
    : QWidget(parent), m_blocks(new CColorListBox(this)), m_available(new CColorListBox(this)) {
    m_blocks->setObjectName(QStringLiteral("blockColors"));
    m_available->setObjectName(QStringLiteral("availableColors"));
    const CClrfSerialArray& palette = params.Palette();
    m_blocks->SetColours({palette.begin(), palette.end()});
    // The Base colour is packed the same way so ListedCubeColour can take it alongside each cube
    // entry.
    const std::uint32_t window = StoredValueOf(this->palette().color(QPalette::Base));
    std::vector<std::uint32_t> available;
    for (std::uint32_t entry : ColourCube()) {
        available.push_back(ListedCubeColour(window, entry));
    }
    m_available->SetColours(available);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Block colors:"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Available colors:"), this), 0, 1);
    layout->addWidget(m_blocks, 1, 0);
    layout->addWidget(m_available, 1, 1);

    connect(m_available, &CColorListBox::colorDoubleClicked, this,
            [this](int row) { m_blocks->AddColour(m_available->ColourAt(row)); });
    // takeItem hands back ownership of the removed item, so deleting it frees it.
    connect(m_blocks, &CColorListBox::colorDoubleClicked, this,
            [this](int row) { delete m_blocks->takeItem(row); });
}

// The palette is replaced by the block list in its shown order; the parameters are untouched until
// Apply.
void CBlockColorPage::Apply(CQuilterParams& params) const {
    params.SetPalette(m_blocks->Colours());
}
