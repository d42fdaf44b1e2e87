#pragma once
// Address arithmetic of the online channel.

#include <string>
#include <string_view>

#include "engine/base/expected.h"

namespace billora {

// `reference` resolved against `base` (RFC 3986), as a browser resolves a
// form's action or a link. An empty reference gives `base` itself.
Expected<std::string> ResolveUrl(std::string_view base,
                                 std::string_view reference);

// The address with the extension of its last path segment replaced by
// `extension` (which brings its own "."), or with `extension` appended when
// that segment has none. Only the path counts: dots of the host name, the
// query or the fragment are never taken for an extension.
std::string ReplaceAddressExtension(std::string_view address,
                                    std::string_view extension);

// True for an absolute http:// or https:// address with a host.
bool IsWebAddress(std::string_view address);

}  // namespace billora
