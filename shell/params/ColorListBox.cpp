/*
 * Shows a list of stored colour values as painted swatches. Each item keeps its raw value under a
 * user data role. A private delegate paints that value through StoredColour and gives every row
 * the same size. Double clicks are forwarded as row numbers. SetColours and Colours move whole
 * lists in and out in list order.
 */
#include "ColorListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "StoredColour.h"

namespace {

constexpr int kColourRole = Qt::UserRole;
constexpr int kSwatchHeight = 16;

// Paints an item as its colour, framed, with the selection around it.
class CSwatchDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        // The whole cell is filled with the highlight colour when selected, so the inset swatch
        // below leaves a band of selection colour around it.
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const QRect swatch = option.rect.adjusted(3, 2, -3, -2);
        const auto value = index.data(kColourRole).toUInt();
        // The raw value is handed to StoredColour along with the palette's base colour.
        painter->fillRect(swatch, StoredColour(value, palette.color(QPalette::Base)));
        painter->setPen(palette.color(QPalette::Text));
        // The rectangle is shrunk by one pixel because Qt draws a one-pixel pen's right and bottom
        // lines just outside the given width and height, so the frame stays on the swatch.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    // One fixed size for every item matches setUniformItemSizes, so the list need not measure each
    // item.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {48, kSwatchHeight + 4};
    }
};

}  // namespace

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new CSwatchDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The item is turned into its row so listeners work with row numbers, as ColourAt takes them.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit colorDoubleClicked(row(item)); });
}

void CColorListBox::SetColours(const std::vector<std::uint32_t>& colours) {
    clear();
    for (std::uint32_t colour : colours) {
        AddColour(colour);
    }
}

void CColorListBox::AddColour(std::uint32_t colour) {
    auto* item = new QListWidgetItem(this);
    item->setData(kColourRole, colour);
    // Only the low 24 bits show, as six lowercase hex digits: 0x00FF8000 becomes "#ff8000" and
    // 0x80 becomes "#000080".
    item->setToolTip(QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

std::uint32_t CColorListBox::ColourAt(int row) const {
    // The row must be in 0..count()-1, since item() has no item outside that range.
    return item(row)->data(kColourRole).toUInt();
}

std::vector<std::uint32_t> CColorListBox::Colours() const {
    std::vector<std::uint32_t> colours;
    for (int row = 0; row < count(); ++row) {
        colours.push_back(ColourAt(row));
    }
    return colours;
}
