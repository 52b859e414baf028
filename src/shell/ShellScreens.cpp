#include "ShellScreens.h"

#include "AboutViewController.h"
#include "ChangePasswordViewController.h"
#include "ContactUsViewController.h"
#include "HomeViewController.h"
#include "LoginViewController.h"
#include "MoreViewController.h"
#include "OrderViewController.h"
#include "TabbarViewController.h"
#include "ViewController.h"

namespace kova::shell {

QList<const QMetaObject *> screenTypes()
{
    return {
        &AboutViewController::staticMetaObject,     &ChangePasswordViewController::staticMetaObject,
        &ContactUsViewController::staticMetaObject, &EmptyTabViewController::staticMetaObject,
        &HomeViewController::staticMetaObject,      &LoginViewController::staticMetaObject,
        &MoreViewController::staticMetaObject,      &OrderViewController::staticMetaObject,
        &TabbarViewController::staticMetaObject,    &ViewController::staticMetaObject};
}

} // namespace kova::shell
