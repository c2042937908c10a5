// Facts about the product that both editions show.
#pragma once

namespace resources {

// The product page: the About box's address line and the free edition's "buy" button.
inline constexpr const char* kProductPage = "https://vorlix.example.com/";

}  // namespace resources
