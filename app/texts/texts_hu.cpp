// Hungarian texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_hu[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Kattintson az „E-mail küldése” gombra. Megnyílik a levelezőprogramja a kitöltött szöveggel.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Olvassa el a szöveget. Küldje el a levelezőprogramjában, vagy a megszakításhoz zárja be a levelet.",
    // Back
    "Vissza",
    // Buttons
    "Gombok",
    // CC {0}
    "CC {0}",
    // Capture
    "Felismerés",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Csatlakoztassa a kontrollerét. A program azonnal felismeri, amint bedugja.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Tartalom: az eszköz neve, a megadott firmware és mód, az operációs rendszer neve, a program verziója, a "
    "dátum és a megmozdított kezelőszervek MIDI-számai. Nincs hang, nincsenek fájlok, nincs fiók.",
    // Copied to the clipboard.
    "A szöveg a vágólapra került.",
    // Copy text
    "Szöveg másolása",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Nem sikerült megnyitni a levelezőprogramot. Kattintson a „Fájl mentése” gombra, és csatolja a fájlt egy "
    "levélhez a(z) {0} címre.",
    // Device
    "Eszköz",
    // Device name (as it should be listed)
    "Az eszköz neve (ahogy a listában szerepelnie kell)",
    // Do this step again
    "Lépés megismétlése",
    // Faders
    "Faderek",
    // Finish
    "Befejezés",
    // Firmware version (optional)
    "Firmware-verzió (nem kötelező)",
    // Found: {0} of {1}
    "Találat: {0} / {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Üsse meg egyszer mindegyik padot, egymás után, mindig ugyanabban a sorrendben, például bal alulról "
    "kezdve.",
    // How many does the device have?
    "Hány van az eszközön?",
    // I agree that my data is used as described.
    "Hozzájárulok, hogy adataimat a leírt módon felhasználják.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Forgatógombok",
    // Last message: {0}
    "Utolsó üzenet: {0}",
    // MIDI device
    "MIDI-eszköz",
    // Mode or preset on the device (optional)
    "Mód vagy preset az eszközön (nem kötelező)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Mozgassa meg röviden fel és le mindegyik fadert, egymás után. Amint megérkezik az első értéke, "
    "beleszámít.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Mozgassa meg a pitch bend kereket és a modulációs kereket. Nyomja le a pedált, ha van csatlakoztatva. "
    "Ha nincs egyik sem, hagyja ki ezt a lépést.",
    // Next step
    "Következő lépés",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Nincs levelezőprogram? Kattintson a „Fájl mentése” gombra, és csatolja a fájlt egy levélhez a(z) {0} "
    "címre.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Nincs reakció? A kezelőszerv valószínűleg végállásban van – mozgassa a másik irányba.",
    // Note {0}
    "Hang {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ez a program semmit sem küld el. A levelezőprogramja csak akkor nyílik meg, ha megnyomja a gombot.",
    // Nothing received yet. Move a control on the device.
    "Még nem érkezett semmi. Mozgasson meg egy kezelőszervet az eszközön.",
    // Other device? Choose it here.
    "Másik eszköz? Itt választhatja ki.",
    // Pads
    "Padek",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Nyomja meg egyszer mindegyik gombot: transzport-, jelenet- és programgombok. Ha az eszközön nincsenek "
    "ilyenek, hagyja ki ezt a lépést.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Adatvédelem",
    // Program {0}
    "Program {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Cél: az Ön hozzárendelése segít nekünk felvenni ezt a kontrollert a KV bővítmények eszközprofiljai "
    "közé. Egy profil az Ön neve nélkül is közzétehető.",
    // Readable
    "Olvasható",
    // Refresh list
    "Lista frissítése",
    // Save file
    "Fájl mentése",
    // Saved: {0}
    "Mentve: {0}",
    // Send
    "Küldés",
    // Send by e-mail
    "E-mail küldése",
    // Skip this step
    "Lépés kihagyása",
    // Start
    "Indítás",
    // Step {0} of {1}: {2}
    "{0}/{1}. lépés: {2}",
    // The device could not be opened. Is another program using it?
    "Az eszközt nem sikerült megnyitni. Egy másik program használja?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Az eszköz gyári állapotban van: nincs betöltve saját hozzárendelés vagy preset.",
    // The file could not be saved.
    "A fájlt nem sikerült menteni.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "A szöveg túl hosszú egy e-mail-hivatkozáshoz. Mentve: {0}. Csatolja ezt a fájlt a megnyíló levélhez.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Tekerje meg röviden oda-vissza mindegyik forgatógombot, egymás után. Amint megérkezik az első értéke, "
    "beleszámít.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Önkéntes: ez a program semmit sem küld el. Az „E-mail küldése” csak megnyitja a saját "
    "levelezőprogramját a szöveggel. Ön elolvassa, és eldönti, elküldi-e. Az e-mail-címe csak ezzel a "
    "levéllel jut el hozzánk, és csak a válaszadáshoz használjuk.",
    // Wheels and pedals
    "Kerekek és pedálok",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "A levelet átadtuk a levelezőprogramnak. Olvassa el a szöveget, és küldje el, vagy a megszakításhoz "
    "zárja be.",
    // channel {0}
    "csatorna {0}",
    // endless
    "végtelen",
    // {0} controls found
    "Talált kezelőszervek: {0}",
};

} // namespace kelspendetexte
