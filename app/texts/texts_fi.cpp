// Finnish texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_fi[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Napsauta ”Lähetä sähköpostilla”. Sähköpostiohjelmasi avautuu valmiin tekstin kera.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Lue teksti. Lähetä se sähköpostiohjelmastasi tai peruuta sulkemalla viesti.",
    // Back
    "Takaisin",
    // Buttons
    "Painikkeet",
    // CC {0}
    "CC {0}",
    // Capture
    "Tunnistus",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Liitä ohjain. Se tunnistetaan heti, kun se on kytketty.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Sisältö: laitteen nimi, kirjoittamasi laiteohjelmisto ja tila, käyttöjärjestelmän nimi, ohjelman "
    "versio, päivämäärä sekä liikuttamiesi säätimien MIDI-numerot. Ei ääntä, ei tiedostoja, ei tiliä.",
    // Copied to the clipboard.
    "Kopioitu leikepöydälle.",
    // Copy text
    "Kopioi teksti",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Sähköpostiohjelmaa ei voitu avata. Napsauta ”Tallenna tiedosto” ja liitä tiedosto sähköpostiin "
    "osoitteeseen {0}.",
    // Device
    "Laite",
    // Device name (as it should be listed)
    "Laitteen nimi (sellaisena kuin se näkyy luettelossa)",
    // Do this step again
    "Tee vaihe uudelleen",
    // Faders
    "Liukusäätimet",
    // Finish
    "Valmis",
    // Firmware version (optional)
    "Laiteohjelmiston versio (valinnainen)",
    // Found: {0} of {1}
    "Löydetty: {0}/{1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Lyö jokaista padia kerran, yksi kerrallaan, aina samassa järjestyksessä, esimerkiksi vasemmasta "
    "alakulmasta alkaen.",
    // How many does the device have?
    "Montako laitteessa on?",
    // I agree that my data is used as described.
    "Hyväksyn, että tietojani käytetään kuvatulla tavalla.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Kiertonupit",
    // Last message: {0}
    "Viimeisin viesti: {0}",
    // MIDI device
    "MIDI-laite",
    // Mode or preset on the device (optional)
    "Laitteen tila tai esiasetus (valinnainen)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Liikuta jokaista liukusäädintä lyhyesti ylös ja alas, yksi kerrallaan. Se lasketaan heti, kun sen "
    "ensimmäinen arvo saapuu.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Liikuta pitch bend -pyörää ja modulaatiopyörää. Paina pedaalia, jos sellainen on kytketty. Ohita tämä "
    "vaihe, jos niitä ei ole.",
    // Next step
    "Seuraava vaihe",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Ei sähköpostiohjelmaa? Napsauta ”Tallenna tiedosto” ja liitä tiedosto sähköpostiin osoitteeseen {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Ei reaktiota? Säädin on luultavasti ääriasennossa – liikuta sitä toiseen suuntaan.",
    // Note {0}
    "Nuotti {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Tämä ohjelma ei lähetä mitään. Sähköpostiohjelmasi avautuu vain, kun painat painiketta.",
    // Nothing received yet. Move a control on the device.
    "Mitään ei ole vielä vastaanotettu. Liikuta laitteen säädintä.",
    // Other device? Choose it here.
    "Toinen laite? Valitse se tästä.",
    // Pads
    "Padit",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Paina jokaista painiketta kerran: toisto-, kohtaus- ja ohjelmapainikkeet. Ohita tämä vaihe, jos "
    "laitteessa ei ole sellaisia.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Tietosuoja",
    // Program {0}
    "Ohjelma {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Tarkoitus: MIDI-määrityksesi auttaa meitä lisäämään tämän ohjaimen KV-laajennusten laiteprofiileihin. "
    "Profiili voidaan julkaista ilman nimeäsi.",
    // Readable
    "Luettava",
    // Refresh list
    "Päivitä luettelo",
    // Save file
    "Tallenna tiedosto",
    // Saved: {0}
    "Tallennettu: {0}",
    // Send
    "Lähetys",
    // Send by e-mail
    "Lähetä sähköpostilla",
    // Skip this step
    "Ohita vaihe",
    // Start
    "Aloita",
    // Step {0} of {1}: {2}
    "Vaihe {0}/{1}: {2}",
    // The device could not be opened. Is another program using it?
    "Laitetta ei voitu avata. Käyttääkö sitä jokin toinen ohjelma?",
    // The device is in factory state: no own mapping or preset is loaded.
    "Laite on tehdasasetuksissa: omaa määritystä tai esiasetusta ei ole ladattu.",
    // The file could not be saved.
    "Tiedostoa ei voitu tallentaa.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Teksti on liian pitkä sähköpostilinkkiin. {0} tallennettiin. Liitä tämä tiedosto avautuvaan viestiin.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Käännä jokaista nuppia lyhyesti edestakaisin, yksi kerrallaan. Se lasketaan heti, kun sen ensimmäinen "
    "arvo saapuu.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Vapaaehtoista: tämä ohjelma ei lähetä mitään. ”Lähetä sähköpostilla” avaa vain oman sähköpostiohjelmasi "
    "valmiin tekstin kera. Luet sen ja päätät, lähetätkö sen. Sähköpostiosoitteesi tulee meille vain tuon viestin "
    "mukana, ja sitä käytetään vain siihen vastaamiseen.",
    // Wheels and pedals
    "Pyörät ja pedaalit",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Viesti välitettiin sähköpostiohjelmallesi. Lue teksti ja lähetä se tai peruuta sulkemalla viesti.",
    // channel {0}
    "kanava {0}",
    // endless
    "loputon",
    // {0} controls found
    "Löydettyjä säätimiä: {0}",
};

} // namespace kelspendetexte
