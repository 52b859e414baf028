#include "ShellScreens.h"

#include "AboutViewController.h"
#include "ChangePasswordViewController.h"
#include "ContactUsViewController.h"
#include "HomeViewController.h"
#include "LoginViewController.h"
#include "MoreViewController.h"
#include "OrderOverviewViewController.h"
#include "TabbarViewController.h"
#include "MainMenuViewController.h"

namespace kova::shell {

QList<const QMetaObject *> screenTypes()
{
    return {
        &AboutViewController::staticMetaObject,     &ChangePasswordViewController::staticMetaObject,
        &ContactUsViewController::staticMetaObject, &EmptyTabViewController::staticMetaObject,
        &HomeViewController::staticMetaObject,      &LoginViewController::staticMetaObject,
        &MoreViewController::staticMetaObject,      &OrderOverviewViewController::staticMetaObject,
        &TabbarViewController::staticMetaObject,    &MainMenuViewController::staticMetaObject};
}

} // namespace kova::shell
