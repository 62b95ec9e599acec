#include "apps/sample-service/Refusal.h"

#include <boost/json.hpp>

namespace sampleservice {

void refuse(httplib::Response& response, int status, std::string_view reason) {
    response.status = status;
    response.set_content(boost::json::serialize(boost::json::object{{"error", reason}}),
                         "application/json; charset=utf-8");
}

}  // namespace sampleservice
