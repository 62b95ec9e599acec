#pragma once

#include <httplib.h>

#include <string_view>

namespace sampleservice {

// Answers with `status` and a small JSON body that says why: {"error": "..."}. Any thread.
void refuse(httplib::Response& response, int status, std::string_view reason);

}  // namespace sampleservice
