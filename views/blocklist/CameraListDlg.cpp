/*
 * Lays out a Range box of two radio buttons beside Copy and Cancel buttons; SelectionChosen
 * reports which range is left checked.
 */
#include "blocklist/CameraListDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CCameraListDlg::CCameraListDlg(bool hasSelection, QWidget* parent)
    : QDialog(parent),
      m_all(new QRadioButton(QStringLiteral("&All"), this)),
      m_selection(new QRadioButton(QStringLiteral("&Selection"), this)) {
    setWindowTitle(QStringLiteral("Camera"));
    auto* range = new QGroupBox(QStringLiteral("Range"), this);
    auto* radios = new QVBoxLayout(range);
    radios->addWidget(m_all);
    radios->addWidget(m_selection);
    // One button is checked in either case; without a selection the Selection button is disabled,
    // so All is the only range.
    m_selection->setEnabled(hasSelection);
    (hasSelection ? m_selection : m_all)->setChecked(true);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    // Copy is the default button, so Enter accepts the dialog.
    buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(buttons);
}

bool CCameraListDlg::SelectionChosen() const {
    return m_selection->isChecked();
}
