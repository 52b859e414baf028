#pragma once

#include <QObject>

namespace kova::context {
class Appearance;
}

namespace kova::app {

// Tells the appearance whether the desktop asks for dark colours, now and whenever
// that changes. Qt 6.5 says so outright; before it, a dark window colour in the
// application's palette is the sign.
class DesktopScheme final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopScheme(context::Appearance &appearance, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    context::Appearance &m_appearance;
};

} // namespace kova::app
