#pragma once

// The more-applications list's view model: it holds the list that its view shows, filled from the
// process-wide copy of the last list the maker's web service sent with the status "success", or
// else from a request of its own.
//
// At most one request is in flight in the process (`isFetchingOtherApps`); a view model made while
// one is gives up and stays empty. Once an answer that says "success" has been read, its list
// (even an empty one) is kept for the rest of the process (`cachedOtherApps`) and no request is
// ever sent again. The answer reaches the view model only if it still exists; either way the
// in-flight flag is cleared, so the next view model asks again after any other outcome.
//
// Console lines: a failed transfer prints the HTTP client's error; a body that is not JSON prints
// "Error deserializing JSON: " and the parser's error. Anything else that does not fit is dropped
// without a word.
//
// Threads: main thread only, like the two process-wide variables. Make it with `make()`, for the
// request's answer holds it weakly.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NuvKit/OtherAppsModel.h"
#include "platform/foundation/ObservableObject.h"
#include "platform/foundation/Published.h"
#include "platform/foundation/Result.h"
#include "platform/http/HttpError.h"
#include "platform/http/HttpResponse.h"
#include "platform/ui/EnvironmentValues.h"

namespace NuvKit {

// The list of the last answer with the status "success"; none before one.
extern std::optional<std::vector<OtherAppsModel>> cachedOtherApps;
// A request of the more-apps service is in flight.
extern bool isFetchingOtherApps;

class OtherAppsViewModel : public platform::ObservableObject,
                           public std::enable_shared_from_this<OtherAppsViewModel> {
  public:
    // The service's path under the web service's origin.
    static constexpr std::string_view path = "api/v1/more-app.php";

    // What an outcome of the request comes to: the console line to write, if any, and the list
    // when the answer said "success".
    struct Parsed {
        std::optional<std::string> consoleLine;
        std::optional<std::vector<OtherAppsModel>> apps;
    };

    // A new view model: the cached list when there is one, else a request when none is in flight.
    static std::shared_ptr<OtherAppsViewModel> make();

    // Opens a store page for the "Download" button: the system's default action.
    platform::ui::OpenURLAction openURL;
    platform::Published<std::vector<OtherAppsModel>> otherAppsDataset;

    // Reads an outcome of the request. An element is left out when its "id" equals `appId`, or
    // when its "id" or "name" is missing, empty or not a text; the others keep the answer's order,
    // duplicates too. Each icon address is "imgBase" + id + ".png". Pure; any thread.
    static Parsed parse(
        const platform::Result<platform::HttpResponse, platform::HttpError>& outcome,
        const std::string& appId);

    // Only `make()` can make the key.
    class Key {
        friend class OtherAppsViewModel;
        Key() = default;
    };
    explicit OtherAppsViewModel(Key);

  private:
    void fetchOtherApps();
    void handle(const Parsed& parsed);
};

}  // namespace NuvKit
