/*
 * Maps each result code of the DTAUS object to its fixed German text. Codes without a case, such
 * as 406 and -3, fall to the default text with their number.
 */
#include "objects/dtaus/dtaus_messages.h"

namespace vel {

std::string DtausErrorMessage(Integer code) {
  switch (code) {
    case kDtausOk:
      return "Ok";
    case kDtausFileStillOpen:
      return "Eine neue Datei kann nicht angelegt werden, solange noch eine "
             "alte offen ist.";
    case kDtausBadFileType:
      return "Der Typ ist nicht 1 (Gutschriften) oder 2 (Lastschriften). "
             "Datei wurde nicht angelegt.";
    case kDtausOwnAccountInvalid:
      return "Ihre eigenen Kontodaten sind ung\xFCltig. Datei wurde nicht "
             "angelegt.";
    case kDtausCannotCreate:
      return "Die Datei konnte nicht angelegt werden.";
    case kDtausARecordFailed:
      return "Die Datei wurde angelegt, allerdings konnte der A-Satz nicht "
             "richtig geschrieben werden.";
    case kDtausBadExecutionDate:
      // The literals are split after each hex escape because a following hex digit, as in e or f,
      // would otherwise be read as part of the escape.
      return "Das Ausf\xFChrungsdatum liegt au\xDF" "erhalb der Jahre 1 bis "
             "9999. Datei wurde nicht angelegt.";
    case kDtausNoFileToWrite:
      return "Es ist keine Datei ge\xF6" "ffnet, in die geschrieben werden "
             "k\xF6nnte.";
    case kDtausBadTextKey:
      return "Der Textschl\xFCssel pa\xDFt nicht zum Auftragstyp (51/53/54/56 "
             "f\xFCr \xDC" "berweisungen, 04/05 f\xFCr Lastschriften). "
             "Datensatz wurde nicht geschrieben.";
    case kDtausPayeeAccountInvalid:
      return "Die Kontodaten des Zahlungsempf\xE4ngers/-pflichtigen sind "
             "ung\xFCltig. Datensatz wurde nicht geschrieben.";
    case kDtausCRecordFailed:
      return "Der C-Satz konnte nicht richtig geschrieben werden.";
    case kDtausBadAmount:
      // 21474836,47 is INT32_MAX cents written as euros, the same limit WriteFile enforces.
      return "Der Betrag ist negativ oder gr\xF6\xDF" "er als 21474836,47 "
             "(h\xF6" "chstens 2147483647 Cent). Datensatz wurde nicht "
             "geschrieben.";
    case kDtausBadTextKeyExtension:
      return "Die Textschl\xFCssel-Erg\xE4nzung liegt nicht zwischen 000 und "
             "999. Datensatz wurde nicht geschrieben.";
    case kDtausNoFileToClose:
      return "Es ist keine Datei ge\xF6" "ffnet, die geschlossen werden "
             "k\xF6nnte.";
    case kDtausERecordFailed:
      return "Die Datei wurde geschlossen, allerdings konnte der E-Satz nicht "
             "richtig geschrieben werden.";
    case kDtausUnknownQuery:
      return "Die angegebene Spezialfunktion existiert nicht.";
    case kDtausIncompleteFile:
      return "Die Datei ist unvollst\xE4ndig oder nicht lesbar; gepr\xFC" "ft "
             "wurden nur die S\xE4tze davor.";
    default:
      // Negative codes print with their sign, e.g. -3 gives "Nr. -3".
      return "Es ist der unbekannte DTAUS-Fehler Nr. " + std::to_string(code) +
             " aufgetreten.";
  }
}

}  // namespace vel
