#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace tallyra {

// Answers a request of the service, a POST of a form whose field "apiKey" (given once) carries
// exactly `apiKey`: 200 with `answer` (JSON); 401 when the key is missing or wrong; 400 when the
// body is not a URL-encoded form; 405 for another method. `requestName` names the request in the
// refusal ("the rates request"). Safe on many threads at once.
void answerKeyedPost(const httplib::Request& request, httplib::Response& response,
                     std::string_view apiKey, const std::string& answer,
                     std::string_view requestName);

}  // namespace tallyra
