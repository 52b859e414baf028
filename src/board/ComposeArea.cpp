/*
 * Keeps the draft text and chosen photo of a message or reply, and turns them into the arguments
 * of a send call. A photo is picked through an action sheet and the platform's PhotoSource.
 * Sending goes through prepareToSend, then the caller's ready, and ends when the caller calls
 * finishSending. The indicator shown in prepareToSend stays up until finishSending or one of the
 * failure paths here dismisses it.
 */
#include "ComposeArea.h"

#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/PhotoEncoder.h"
#include "platform/PhotoSource.h"
#include "platform/Progress.h"

#include <QPointer>

namespace kova::board {

ComposeArea::ComposeArea(context::AppContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_progress(context.progress())
{
}

void ComposeArea::setText(const QString &text)
{
    // Unchanged text emits nothing, so a QML binding writing back the same value causes no loop.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

QUrl ComposeArea::photoUrl() const
{
    return m_photoPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_photoPath);
}

double ComposeArea::photoAspect() const
{
    // An empty size gives 0. Example: 1600×1200 gives 1.333.
    return m_photoSize.isEmpty() ? 0.0 : double(m_photoSize.width()) / m_photoSize.height();
}

void ComposeArea::addPhotoAction()
{
    QPointer<ComposeArea> self(this);
    m_context.alerts().showActionSheet(
        localized("選擇方式"), {{localized("選擇照片"), platform::AlertButton::Style::Default,
                                 [self](const QString &) {
                                     // The sheet can outlive the area, so each choice checks that
                                     // the area still exists.
                                     if (self)
                                         self->choose(false);
                                 }},
                                {localized("拍一張照片"), platform::AlertButton::Style::Default,
                                 [self](const QString &) {
                                     if (self)
                                         self->choose(true);
                                 }},
                                {localized("取消"), platform::AlertButton::Style::Cancel, {}}});
}

void ComposeArea::choose(bool camera)
{
    platform::PhotoSource *photos = m_context.platform().photos;
    // Some platforms provide no photo source; the user is told so.
    if (!photos) {
        m_context.alerts().inform(localized("無法選擇照片"), localized("這台裝置無法選擇照片。"));
        return;
    }
    if (camera && !photos->hasCamera()) {
        m_context.alerts().inform(localized("沒有相機"),
                                  localized("這台裝置沒有相機，請改用「選擇照片」。"));
        return;
    }
    QPointer<ComposeArea> self(this);
    photos->choose(
        camera ? platform::PhotoSource::Origin::Camera : platform::PhotoSource::Origin::Library,
        [self](const platform::PhotoSource::Result &result) {
            // A cancelled pick leaves any earlier photo in place.
            if (!self || result.cancelled())
                return;
            if (!result.error.isEmpty()) {
                self->m_context.alerts().inform(localized("無法使用這張照片"), result.error);
                return;
            }
            // The new photo replaces any earlier one.
            self->setPhoto(result.filePath, result.size);
        });
}

void ComposeArea::setPhoto(const QString &filePath, const QSize &size)
{
    m_photoPath = filePath;
    m_photoSize = size;
    emit photoChanged();
}

void ComposeArea::cancelImageAction()
{
    // With no photo there is nothing to clear and no signal.
    if (m_photoPath.isEmpty())
        return;
    m_photoPath.clear();
    m_photoSize = {};
    emit photoChanged();
}

void ComposeArea::prepareToSend(Ready ready)
{
    // Blank text is refused by the server too; say so before anything is sent.
    const QString content = m_text;
    if (content.trimmed().isEmpty()) {
        m_context.alerts().show({localized("請輸入想說的話"),
                                 QString(),
                                 {{localized("確定"), platform::AlertButton::Style::Default, {}}},
                                 std::nullopt});
        return;
    }
    // From here the caller must end with finishSending unless this method dismisses the indicator
    // on failure.
    m_progress.show();
    if (m_photoPath.isEmpty()) {
        // Without a photo, ready runs at once with an empty photo text.
        ready(content, QString());
        return;
    }
    platform::PhotoEncoder *encoder = m_context.platform().photoEncoder;
    if (!encoder) {
        // ready will not be called, so the indicator is hidden here.
        m_progress.dismiss();
        m_context.alerts().inform(localized("無法使用這張照片"),
                                  localized("這台裝置無法處理照片。"));
        return;
    }
    QPointer<ComposeArea> self(this);
    // Encodes to 800 pixels wide at quality 80. The callback is tied to this object's lifetime.
    encoder->encode(m_photoPath, sendWidth, sendQuality, this,
                    [self, content, ready = std::move(ready)](const platform::EncodedPhoto &photo) {
                        if (!self)
                            return;
                        // On an encoding error the text and photo stay as they were, for another
                        // try.
                        if (!photo.error.isEmpty()) {
                            self->m_progress.dismiss();
                            self->m_context.alerts().inform(localized("無法使用這張照片"),
                                                            photo.error);
                            return;
                        }
                        // The Base64 bytes are ASCII, so a Latin-1 conversion keeps them exactly.
                        ready(content, QString::fromLatin1(photo.base64));
                    });
}

} // namespace kova::board
