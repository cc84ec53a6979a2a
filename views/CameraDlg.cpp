/*
 * Builds a modal choice for copying a pane's contents: the range (all or the selection) and, when
 * the caller passes a destination preference, clipboard or file. The caller shows the dialog and
 * then reads SelectionChosen and ClipboardChosen. The Copy button's text follows the destination
 * choice.
 */
#include "CameraDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CCameraDlg::CCameraDlg(bool hasSelection, bool selectionWanted, std::optional<bool> clipboardWanted,
                       QWidget* parent)
    : QDialog(parent),
      m_all(new QRadioButton(QStringLiteral("&All"), this)),
      m_selection(new QRadioButton(QStringLiteral("&Selection"), this)) {
    setWindowTitle(QStringLiteral("Camera"));
    auto* range = new QGroupBox(QStringLiteral("Range"), this);
    auto* radios = new QVBoxLayout(range);
    radios->addWidget(m_all);
    radios->addWidget(m_selection);
    // Without a selection the Selection choice cannot be picked, and the next line then checks
    // All, so SelectionChosen is false.
    m_selection->setEnabled(hasSelection);
    (hasSelection && selectionWanted ? m_selection : m_all)->setChecked(true);
    auto* groups = new QVBoxLayout;
    groups->addWidget(range);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::AcceptRole);
    // As the default button, Copy is what Enter triggers.
    m_copy->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    // The destination group has to be built after m_copy exists, because DestinationGroup calls
    // UpdateCopyText, which sets m_copy's text; it is placed below the range group.
    if (clipboardWanted)
        groups->addWidget(DestinationGroup(*clipboardWanted));
}

QGroupBox* CCameraDlg::DestinationGroup(bool clipboardWanted) {
    auto* destination = new QGroupBox(QStringLiteral("Copy To"), this);
    m_clipboard = new QRadioButton(QStringLiteral("&Clipboard"), destination);
    m_file = new QRadioButton(QStringLiteral("&File"), destination);
    auto* radios = new QVBoxLayout(destination);
    radios->addWidget(m_clipboard);
    radios->addWidget(m_file);
    (clipboardWanted ? m_clipboard : m_file)->setChecked(true);
    // Only the clipboard button is connected: the two buttons share a parent and so exclude each
    // other, which means picking File also toggles Clipboard off.
    connect(m_clipboard, &QRadioButton::toggled, this, &CCameraDlg::UpdateCopyText);
    // The initial setChecked ran before the connection, so the button text is synced once here.
    UpdateCopyText();
    return destination;
}

void CCameraDlg::UpdateCopyText() {
    m_copy->setText(ClipboardChosen() ? QStringLiteral("Copy") : QStringLiteral("Copy To..."));
}

bool CCameraDlg::SelectionChosen() const {
    return m_selection->isChecked();
}

bool CCameraDlg::ClipboardChosen() const {
    // With no destination group, m_clipboard is null and the clipboard counts as chosen.
    return !m_clipboard || m_clipboard->isChecked();
}
