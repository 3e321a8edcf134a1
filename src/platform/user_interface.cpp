/*
 * Implements the default desktop opening by passing the path and failure callback to
 * OpenWithDesktop.
 */
#include "platform/user_interface.h"

#include <utility>

#include "platform/desktop_open.h"

namespace vantor {

void UserInterface::openWithDesktop(const std::string& path, std::function<void()> failed) {
    OpenWithDesktop(path, std::move(failed));
}

}  // namespace vantor
