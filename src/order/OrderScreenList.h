/*
 * Lists the order feature's screen controllers as an X-macro. KOVA_ORDER_SCREENS(X) expands
 * X(order, Class) once per listed controller, so a single list feeds each place that needs all of
 * them, such as screenTypes() in OrderScreens.cpp with KOVA_SCREEN_TYPE. The includes above give
 * every expansion site the complete class of each entry.
 */
#pragma once

// The screens of placing an order, one line each: the line makes the controller one of
// the app's screens (screenTypes()) and a QML type the views name (app/platform/QmlTypes.h).

#include "CartViewController.h"
#include "ChoiceMailViewController.h"
#include "ChooseOrderTypeViewController.h"
#include "ContractItemsViewController.h"
#include "ContractViewController.h"
#include "EditOrderViewController.h"
#include "EditSentMailViewController.h"
#include "EnterNewAmountViewController.h"
#include "EnterOrderInfoViewController.h"
#include "OrderConfirmViewController.h"
#include "OrderHeaderViewController.h"
#include "OrderItemsViewController.h"
#include "SendMailViewController.h"

// Adding a screen takes one line here plus its include above; every entry passes order as its
// first argument.
#define KOVA_ORDER_SCREENS(X)                                                                      \
    X(order, ChoiceMailViewController)                                                             \
    X(order, ChooseOrderTypeViewController)                                                        \
    X(order, ContractViewController)                                                               \
    X(order, EditOrderViewController)                                                              \
    X(order, EditSentMailViewController)                                                           \
    X(order, EnterNewAmountViewController)                                                         \
    X(order, EnterOrderInfoViewController)                                                         \
    X(order, ContractItemsViewController)                                                          \
    X(order, CartViewController)                                                                   \
    X(order, OrderConfirmViewController)                                                           \
    X(order, OrderHeaderViewController)                                                            \
    X(order, OrderItemsViewController)                                                             \
    X(order, SendMailViewController)
