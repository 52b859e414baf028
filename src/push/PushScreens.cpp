#include "PushScreens.h"

#include "PushListViewController.h"

namespace kova::push {

QList<const QMetaObject *> screenTypes()
{
    return {&PushListViewController::staticMetaObject};
}

std::unique_ptr<platform::ViewController> makePushListRoot(context::AppContext &context)
{
    return std::make_unique<PushListViewController>(context);
}

} // namespace kova::push
