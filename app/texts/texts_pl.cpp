// Polish texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_pl[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Kliknij „Wyślij e-mailem”. Otworzy się Twój program pocztowy z gotowym tekstem.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Przeczytaj tekst. Wyślij go w programie pocztowym albo zamknij wiadomość, aby anulować.",
    // Back
    "Wstecz",
    // Buttons
    "Przyciski",
    // CC {0}
    "CC {0}",
    // Capture
    "Wykrywanie",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Podłącz kontroler. Zostanie wykryty, gdy tylko go podłączysz.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Zawartość: nazwa urządzenia, wpisane przez Ciebie firmware i tryb, nazwa systemu operacyjnego, wersja "
    "programu, data oraz numery MIDI poruszanych elementów sterujących. Bez dźwięku, bez plików, bez konta.",
    // Copied to the clipboard.
    "Skopiowano do schowka.",
    // Copy text
    "Kopiuj tekst",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Nie udało się otworzyć programu pocztowego. Kliknij „Zapisz plik” i dołącz plik do wiadomości na adres "
    "{0}.",
    // Device
    "Urządzenie",
    // Device name (as it should be listed)
    "Nazwa urządzenia (tak, jak ma widnieć na liście)",
    // Do this step again
    "Powtórz ten krok",
    // Faders
    "Suwaki",
    // Finish
    "Zakończ",
    // Firmware version (optional)
    "Wersja firmware (opcjonalnie)",
    // Found: {0} of {1}
    "Znaleziono: {0} z {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Uderz w każdy pad raz, jeden po drugim, zawsze w tej samej kolejności, na przykład zaczynając od lewego dolnego rogu.",
    // How many does the device have?
    "Ile ich ma urządzenie?",
    // I agree that my data is used as described.
    "Zgadzam się na wykorzystanie moich danych w opisany sposób.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Pokrętła",
    // Last message: {0}
    "Ostatni komunikat: {0}",
    // MIDI device
    "Urządzenie MIDI",
    // Mode or preset on the device (optional)
    "Tryb lub preset urządzenia (opcjonalnie)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Przesuń krótko każdy suwak w górę i w dół, jeden po drugim. Zostanie policzony, gdy tylko nadejdzie "
    "jego pierwsza wartość.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Porusz kołem pitch bend i kołem modulacji. Naciśnij pedał, jeśli jest podłączony. Pomiń ten krok, jeśli "
    "ich nie ma.",
    // Next step
    "Następny krok",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nie masz programu pocztowego? Kliknij „Zapisz plik” i dołącz plik do wiadomości na adres {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Brak reakcji? Element jest prawdopodobnie w skrajnym położeniu – porusz nim w drugą stronę.",
    // Note {0}
    "Nuta {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ten program niczego nie wysyła. Program pocztowy otworzy się dopiero po kliknięciu przycisku.",
    // Nothing received yet. Move a control on the device.
    "Jeszcze nic nie odebrano. Porusz dowolnym elementem urządzenia.",
    // Other device? Choose it here.
    "Inne urządzenie? Wybierz je tutaj.",
    // Pads
    "Pady",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Naciśnij raz każdy przycisk: przyciski transportu, scen i programów. Pomiń ten krok, jeśli urządzenie "
    "ich nie ma.",
    // Pressure
    "Docisk",
    // Privacy
    "Prywatność",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Cel: Twoje mapowanie pomoże nam dodać ten kontroler do profili urządzeń we wtyczkach KV. Profil może "
    "zostać opublikowany bez Twojego nazwiska.",
    // Readable
    "Czytelny",
    // Refresh list
    "Odśwież listę",
    // Save file
    "Zapisz plik",
    // Saved: {0}
    "Zapisano: {0}",
    // Send
    "Wysyłanie",
    // Send by e-mail
    "Wyślij e-mailem",
    // Skip this step
    "Pomiń ten krok",
    // Start
    "Rozpocznij",
    // Step {0} of {1}: {2}
    "Krok {0} z {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Nie udało się otworzyć urządzenia. Czy używa go inny program?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Urządzenie ma ustawienia fabryczne: nie wczytano własnego mapowania ani presetu.",
    // The file could not be saved.
    "Nie udało się zapisać pliku.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Tekst jest za długi na link pocztowy. Zapisano {0}. Dołącz ten plik do wiadomości, która się otworzy.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Przekręć krótko każde pokrętło w jedną i drugą stronę, jedno po drugim. Zostanie policzone, gdy tylko "
    "nadejdzie jego pierwsza wartość.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Dobrowolność: ten program niczego nie wysyła. „Wyślij e-mailem” otwiera tylko Twój własny program "
    "pocztowy z tekstem. Czytasz go i decydujesz, czy go wysłać. Twój adres e-mail trafia do nas tylko z tą "
    "wiadomością i służy wyłącznie do odpowiedzi na nią.",
    // Wheels and pedals
    "Kółka i pedały",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Wiadomość została przekazana do programu pocztowego. Przeczytaj tekst i wyślij go albo zamknij "
    "wiadomość, aby anulować.",
    // channel {0}
    "kanał {0}",
    // endless
    "enkoder",
    // {0} controls found
    "Znalezione elementy: {0}",
};

} // namespace kelspendetexte
