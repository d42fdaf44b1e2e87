#include "typing/writing_aids.h"

#include "shell/main_form.h"

namespace billora {

WritingAids::WritingAids(TMainForm& form) : form_(form) {}

WritingAids::~WritingAids() = default;

}  // namespace billora
