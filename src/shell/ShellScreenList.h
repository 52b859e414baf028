#pragma once

// The screens of the shell (login, the tab bar, home, the grid menu and the More menu's
// screens), one line each: the line makes the controller one of the app's screens
// (screenTypes()) and a QML type the views name (app/platform/QmlTypes.h).

#include "AboutViewController.h"
#include "ChangePasswordViewController.h"
#include "ContactUsViewController.h"
#include "HomeViewController.h"
#include "LoginViewController.h"
#include "MainMenuViewController.h"
#include "MoreViewController.h"
#include "OrderOverviewViewController.h"
#include "TabbarViewController.h"

#define KOVA_SHELL_SCREENS(X)                                                                      \
    X(shell, AboutViewController)                                                                  \
    X(shell, ChangePasswordViewController)                                                         \
    X(shell, ContactUsViewController)                                                              \
    X(shell, HomeViewController)                                                                   \
    X(shell, LoginViewController)                                                                  \
    X(shell, MainMenuViewController)                                                               \
    X(shell, MoreViewController)                                                                   \
    X(shell, OrderOverviewViewController)                                                          \
    X(shell, TabbarViewController)                                                                 \
    X(shell, EmptyTabViewController)
