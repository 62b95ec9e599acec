#include "NuvKit/OtherAppsViewModel.h"

#include <boost/json.hpp>
#include <utility>

#include "NuvKit/AppIdentity.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/MainThread.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/JsonCoding.h"
#include "platform/http/HttpClient.h"
#include "platform/http/WebService.h"

namespace NuvKit {

std::optional<std::vector<OtherAppsModel>> cachedOtherApps;
bool isFetchingOtherApps = false;

namespace {

using Outcome = platform::Result<platform::HttpResponse, platform::HttpError>;

// The member `key` of `object` when it is a text, else the empty text.
std::string textMember(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr && value->is_string() ? std::string(value->get_string())
                                                  : std::string();
}

}  // namespace

OtherAppsViewModel::OtherAppsViewModel(Key) {
    publishes(otherAppsDataset);
}

std::shared_ptr<OtherAppsViewModel> OtherAppsViewModel::make() {
    platform::requireMainThread("OtherAppsViewModel.init");
    auto viewModel = std::make_shared<OtherAppsViewModel>(Key());
    if (cachedOtherApps) {
        viewModel->otherAppsDataset.set(*cachedOtherApps);
    } else if (!isFetchingOtherApps) {
        viewModel->fetchOtherApps();
    }
    return viewModel;
}

void OtherAppsViewModel::fetchOtherApps() {
    isFetchingOtherApps = true;
    // The id as it is now: a later screen's id does not change this request.
    const std::string appId = currentAppId;
    const std::weak_ptr<OtherAppsViewModel> weak = weak_from_this();
    auto handler = [weak, appId](Outcome outcome) {
        const auto self = weak.lock();
        if (!self) {
            isFetchingOtherApps = false;
            return;
        }
        // The answer is read as a work item of its own, which keeps the view model until then.
        platform::MainQueue::async([self, appId, outcome = std::move(outcome)] {
            self->handle(parse(outcome, appId));
            isFetchingOtherApps = false;
        });
    };
    auto address = platform::WebService::address(path);
    if (!address) {
        // A request that cannot be built ends as a failed transfer does, after this call.
        platform::MainQueue::async(
            [handler, error = std::move(address).error()] { handler(Outcome(error)); });
        return;
    }
    platform::HttpClient::shared().post(std::move(address).value(),
                                        {{"apiKey", std::string(platform::WebService::apiKey())}},
                                        platform::StatusValidation::none, std::move(handler));
}

void OtherAppsViewModel::handle(const Parsed& parsed) {
    if (parsed.consoleLine) {
        platform::Console::writeLine(*parsed.consoleLine);
    }
    if (parsed.apps) {
        cachedOtherApps = *parsed.apps;
        otherAppsDataset.set(*parsed.apps);
    }
}

OtherAppsViewModel::Parsed OtherAppsViewModel::parse(const Outcome& outcome,
                                                     const std::string& appId) {
    if (!outcome) {
        return {outcome.error().description(), std::nullopt};
    }
    const std::string& body = outcome.value().body;
    // The client hands an answer without a body as an empty one.
    if (body.empty()) {
        return {};
    }
    auto json = platform::parseJson(body);
    if (!json) {
        return {"Error deserializing JSON: " + json.error().description(), std::nullopt};
    }
    // A lone number, text, Boolean or null is not a JSON document here.
    if (!json.value().is_object() && !json.value().is_array()) {
        const platform::DecodingError fragment{
            platform::DecodingError::Kind::dataCorrupted,
            {},
            "The given data was not valid JSON: the top-level value is neither an object nor an "
            "array."};
        return {"Error deserializing JSON: " + fragment.description(), std::nullopt};
    }
    const auto* answer = json.value().if_object();
    if (answer == nullptr || textMember(*answer, "status") != "success") {
        return {};
    }
    const std::string imgBase = textMember(*answer, "imgBase");
    std::vector<OtherAppsModel> apps;
    const auto* list = answer->if_contains("apps");
    if (list != nullptr && list->is_array()) {
        const boost::json::object none;
        for (const auto& element : list->get_array()) {
            const boost::json::object& app = element.is_object() ? element.get_object() : none;
            std::string id = textMember(app, "id");
            std::string name = textMember(app, "name");
            if (id == appId || id.empty() || name.empty()) {
                continue;
            }
            std::string icon = imgBase + id + ".png";
            apps.push_back({std::move(id), std::move(name), std::move(icon)});
        }
    }
    return {std::nullopt, std::move(apps)};
}

}  // namespace NuvKit
