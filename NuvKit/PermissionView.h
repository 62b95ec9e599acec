#pragma once

// The kit's full-screen notice that a feature needs a permission the user has not given: a gently
// rocking icon, a title and a short explanation for the permission's kind, and an "Open Settings"
// button that takes the user to the app's page of the system settings. It neither reads nor
// changes the permission statuses and never dismisses itself; the host removes it. Its texts are
// looked up in the main bundle's default string table, the English text being the key. Built and
// evaluated on the main thread.

#include "NuvKit/PermissionType.h"
#include "platform/ui/Component.h"

namespace NuvKit {

class PermissionView : public platform::ui::Component {
  public:
    explicit PermissionView(PermissionType permissionType);

    platform::ui::View body(platform::ui::BodyContext& context) const override;

    PermissionType permissionType() const { return permissionType_; }

    // The icon's system symbol, and the title and message keys, for a permission's kind.
    struct Texts {
        const char* symbol;
        const char* title;
        const char* message;
    };
    static Texts textsFor(PermissionType type);

    // What the button does: opens the system settings' address when the application can open it,
    // and else nothing.
    static void openSettings();

  private:
    PermissionType permissionType_;
};

}  // namespace NuvKit
