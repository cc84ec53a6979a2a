/*
 * Shows the program's messages in a modal QMessageBox built from a type word that combines a
 * button set, an icon and a default-button flag. ButtonsFor turns the type into button texts,
 * results and roles, and IconFor picks the icon. ShowBox puts any action buttons first, then the
 * type's own buttons. It sets the default and escape buttons, runs the box and maps the clicked
 * button back to its result. A static test hook, once set, answers every call in place of the
 * dialog.
 */
#include "TcxMsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <utility>

namespace {

// Function-local static, so the hook exists on first use; it stays empty (false) until SetTestHook
// stores one.
CTcxMsgBox::Hook& TestHook() {
    static CTcxMsgBox::Hook hook;
    return hook;
}

struct ButtonSpec {
    const char* text;
    int result;
    QMessageBox::ButtonRole role;
};

// Only the button bits are looked at; MB_OK and any unlisted value, such as 0x1, get the single Ok
// button.
std::vector<ButtonSpec> ButtonsFor(unsigned type) {
    switch (type & MB_TYPEMASK) {
        case MB_YESNO:
            return {{"Yes", IDYES, QMessageBox::YesRole}, {"No", IDNO, QMessageBox::NoRole}};
        case MB_YESNOCANCEL:
            return {{"Yes", IDYES, QMessageBox::YesRole},
                    {"No", IDNO, QMessageBox::NoRole},
                    {"Cancel", IDCANCEL, QMessageBox::RejectRole}};
        default:
            return {{"Ok", IDOK, QMessageBox::AcceptRole}};
    }
}

}  // namespace

void CTcxMsgBox::SetTestHook(Hook hook) {
    TestHook() = std::move(hook);
}

// For example MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 0x20 and gives Question.
QMessageBox::Icon CTcxMsgBox::IconFor(unsigned type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONHAND:
            return QMessageBox::Critical;
        default:
            // The one-button box shows the program's icon, the others a warning.
            return (type & MB_TYPEMASK) == MB_OK ? QMessageBox::NoIcon : QMessageBox::Warning;
    }
}

// Same texts and order as ShowBox adds the type's own buttons, without the action buttons.
QStringList CTcxMsgBox::ButtonTextsFor(unsigned type) {
    QStringList texts;
    for (const ButtonSpec& button : ButtonsFor(type)) {
        texts << QString::fromLatin1(button.text);
    }
    return texts;
}

int CTcxMsgBox::Show(QWidget* parent, const QString& text, unsigned type,
                     const QString& caption) {
    return ShowBox(parent, text, {}, type, caption);
}

int CTcxMsgBox::ShowWithActions(QWidget* parent, const QString& text, const QStringList& actions,
                                unsigned type) {
    return ShowBox(parent, text, actions, type, QString());
}

int CTcxMsgBox::ShowBox(QWidget* parent, const QString& text, const QStringList& actions,
                        unsigned type, const QString& caption) {
    if (TestHook()) {
        // The hook sees only the text and the type, not the actions or caption, and its answer is
        // returned unchanged.
        return TestHook()(text, type);
    }
    // With no parent the box centres on the active window, which may itself be null.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Tiler Blocks") : caption);
    box.setText(text);
    const QMessageBox::Icon icon = IconFor(type);
    if (icon == QMessageBox::NoIcon) {
        // NoIcon means showing the application's window icon as a 48 by 48 pixmap.
        box.setIconPixmap(QApplication::windowIcon().pixmap(48, 48));
    } else {
        box.setIcon(icon);
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    // Two actions give the results 100 and 101, ahead of the type's own buttons.
    for (int i = 0; i < actions.size(); ++i) {
        buttons.emplace_back(box.addButton(actions[i], QMessageBox::ActionRole), kFirstAction + i);
    }
    const std::vector<ButtonSpec> specs = ButtonsFor(type);
    // Index of the first of the type's own buttons, so the default never falls on an action
    // button.
    const std::size_t firstOwn = buttons.size();
    for (const ButtonSpec& button : specs) {
        buttons.emplace_back(box.addButton(QString::fromLatin1(button.text), button.role),
                             button.result);
    }
    // The type's own buttons keep their default: an action runs only when chosen.
    const bool second = (type & MB_DEFBUTTON2) != 0 && specs.size() > 1;
    // With MB_YESNO | MB_DEFBUTTON2 and one action, the buttons are action, Yes and No; firstOwn
    // is 1, so No at index 2 becomes the default. On a one-button box the flag is ignored.
    box.setDefaultButton(buttons[firstOwn + (second ? 1 : 0)].first);
    // The last button added is always a type button: Cancel, No or Ok.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button) {
            return result;
        }
    }
    // When no recorded button matched, a one-button box answers IDOK and the others IDCANCEL.
    return specs.size() == 1 ? IDOK : IDCANCEL;
}
