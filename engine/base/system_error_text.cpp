/*
 * Maps an errno value to a fixed Hungarian phrase in CP1250 byte escapes, so a failed file
 * operation is reported in the user's language and not in the C library's locale-dependent text.
 * Related codes share one phrase, for example EACCES with EPERM, EAGAIN with EINTR, and ESTALE
 * with ENODEV and ENXIO. Any value that is not listed falls to the default branch, which still
 * gives the number.
 */
#include "engine/base/system_error_text.h"

#include <cerrno>

namespace billora {

std::string SystemErrorText(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "nincs ilyen f\xE1jl vagy mappa";
    case EACCES:
    case EPERM:
      return "nincs hozz\xE1 jogosults\xE1g";
    case ENOSPC:
      return "megtelt a lemez";
    case EDQUOT:
      return "elfogyott a felhaszn\xE1l\xF3 t\xE1rhelye a lemezen";
    case EROFS:
      return "a lemez csak olvashat\xF3";
    case EISDIR:
      return "ez mappa, nem f\xE1jl";
    case ENOTDIR:
      return "az el\xE9r\xE9si \xFAt egy r\xE9sze nem mappa";
    case EEXIST:
      return "m\xE1r l\xE9tezik ilyen nev\xFB f\xE1jl vagy mappa";
    case ENOTEMPTY:
      return "a mappa nem \xFCres";
    case EFBIG:
      return "a f\xE1jl t\xFAl nagy";
    case EIO:
      return "olvas\xE1si vagy \xEDr\xE1si hiba t\xF6rt\xE9nt a lemezen";
    case ENAMETOOLONG:
      return "t\xFAl hossz\xFA a f\xE1jl neve vagy el\xE9r\xE9si \xFAtja";
    case EMFILE:
    case ENFILE:
      return "t\xFAl sok f\xE1jl van egyszerre megnyitva";
    case ENOMEM:
      return "nincs el\xE9g mem\xF3ria";
    case EBUSY:
    case ETXTBSY:
      return "a f\xE1jlt egy m\xE1sik program haszn\xE1lja";
    case ELOOP:
      return "t\xFAl sok egym\xE1sra mutat\xF3 hivatkoz\xE1s";
    case EXDEV:
      return "a f\xE1jl nem helyezhet\xF5 \xE1t m\xE1sik lemezre";
    case ESTALE:
    case ENODEV:
    case ENXIO:
      return "az eszk\xF6z vagy a h\xE1l\xF3zati mappa nem \xE9rhet\xF5 el";
    case EINVAL:
      return "\xE9rv\xE9nytelen n\xE9v vagy m\xFBvelet";
    case EAGAIN:
    case EINTR:
      // The literal is split because a hex escape takes in every hex digit after it, so a 'b'
      // written straight after \xF3 would become part of the escape.
      return "a m\xFBvelet megszakadt, pr\xF3"
             "b\xE1lja \xFAjra";
    default:
      // The split here has the same cause, since 'd' is a hex digit; the errno number is appended
      // in decimal so that an unlisted code can still be identified.
      return "ismeretlen rendszerhiba (k\xF3"
             "d: " +
             std::to_string(error_number) + ")";
  }
}

}  // namespace billora
