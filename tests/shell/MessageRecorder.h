#pragma once
// Answers every message box while it lives and keeps what each said: one-button boxes get OK,
// the others `answer`.

#include <QList>
#include <QStringList>

#include "TcxMsgBox.h"

struct CMessageRecorder {
    CMessageRecorder() {
        CTcxMsgBox::SetTestHook([this](const QString& text, unsigned type) {
            messages << text;
            types << type;
            return (type & MB_TYPEMASK) == MB_OK ? IDOK : answer;
        });
    }
    ~CMessageRecorder() { CTcxMsgBox::SetTestHook(nullptr); }
    CMessageRecorder(const CMessageRecorder&) = delete;
    CMessageRecorder& operator=(const CMessageRecorder&) = delete;

    void Clear() {
        messages.clear();
        types.clear();
    }

    QStringList messages;
    QList<unsigned> types;
    int answer = IDNO;
};
