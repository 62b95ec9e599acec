#pragma once

#include <string_view>

namespace tallyra {

// How a request's form body stands with the service's key: the form field "apiKey", given once,
// must carry exactly the key. Pure; any thread.
enum class ApiKeyCheck { accepted, missingOrWrong, notAForm };

ApiKeyCheck checkApiKey(std::string_view body, std::string_view apiKey);

}  // namespace tallyra
