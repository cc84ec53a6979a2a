#pragma once
// A list whose items are colours (stored colour values), drawn as filled swatches; a double
// click on an item is reported with its row.

#include <QListWidget>
#include <cstdint>
#include <vector>

class CColorListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit CColorListBox(QWidget* parent = nullptr);

    void SetColours(const std::vector<std::uint32_t>& colours);
    void AddColour(std::uint32_t colour);
    std::vector<std::uint32_t> Colours() const;
    std::uint32_t ColourAt(int row) const;

  signals:
    void colorDoubleClicked(int row);
};
