#pragma once

// The screens of the message board, one line each: the line makes the controller one of
// the app's screens (screenTypes()) and a QML type the views name (app/platform/QmlTypes.h).

#include "AddBoardMessageViewController.h"
#include "BoardListViewController.h"
#include "BoardMessageListViewController.h"
#include "BoardMessageReplyListViewController.h"

#define KOVA_BOARD_SCREENS(X)                                                                      \
    X(board, AddBoardMessageViewController)                                                        \
    X(board, BoardListViewController)                                                              \
    X(board, BoardMessageListViewController)                                                       \
    X(board, BoardMessageReplyListViewController)
