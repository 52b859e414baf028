#pragma once

#include "platform/ProgressHold.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

namespace kova::context {
class AppContext;
}

namespace kova::board {

// The text and the photo of a message or reply being written, shared by the reply
// screen and the posting screen: choosing and removing the photo, and readying both for
// sending (the photo reduced to 800 pixels wide, JPEG quality 80, Base64, off the main
// thread).
class ComposeArea : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The chosen photo (`assets`): a local file, shown as the preview.
    Q_PROPERTY(QUrl photoUrl READ photoUrl NOTIFY photoChanged)
    Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY photoChanged)
    // Width over height of the chosen photo as shown; 0 without one.
    Q_PROPERTY(double photoAspect READ photoAspect NOTIFY photoChanged)

public:
    static constexpr int sendWidth = 800;
    static constexpr int sendQuality = 80;

    explicit ComposeArea(context::AppContext &context, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QUrl photoUrl() const;
    QString photoPath() const { return m_photoPath; }
    bool hasPhoto() const { return !m_photoPath.isEmpty(); }
    double photoAspect() const;

    // "選擇方式": the photo library, the camera or nothing.
    Q_INVOKABLE void addPhotoAction();
    Q_INVOKABLE void cancelImageAction();
    // Sets the photo directly, as a picker does (also for tests that set a screen up).
    void setPhoto(const QString &filePath, const QSize &size);

    // Step one of sending: with empty text says "請輸入想說的話" and stops; otherwise
    // shows the progress indicator and hands the text and the photo text (empty without
    // a photo) to `ready` on the main thread. When the photo cannot be used it says so,
    // hides the indicator and keeps everything for another try.
    using Ready = std::function<void(const QString &content, const QString &photo)>;
    void prepareToSend(Ready ready);
    // Hides the indicator that prepareToSend showed (also done when the area goes away).
    void finishSending() { m_progress.dismiss(); }

signals:
    void textChanged();
    void photoChanged();
    // The text input should take the keyboard.
    void focusRequested();

private:
    void choose(bool camera);

    context::AppContext &m_context;
    QString m_text;
    QString m_photoPath;
    QSize m_photoSize;
    platform::ProgressHold m_progress;
};

} // namespace kova::board
