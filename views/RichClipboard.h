#pragma once
// Copies for word processors and plain editors alike: the same content as plain text and as
// Rich Text, under both names applications look for.

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QMimeData>
#include <QString>

inline QMimeData* TextAndRtfMimeData(const QString& text, const QByteArray& rtf) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    return data;
}

inline void PutOnClipboard(const QString& text, const QByteArray& rtf) {
    QApplication::clipboard()->setMimeData(TextAndRtfMimeData(text, rtf));
}
