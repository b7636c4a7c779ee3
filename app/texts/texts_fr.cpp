// French texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_fr[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Cliquez sur « Envoyer par e-mail ». Votre logiciel de messagerie s’ouvre avec le texte prérempli.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Relisez le texte. Envoyez-le depuis votre messagerie, ou fermez le message pour annuler.",
    // Back
    "Retour",
    // Buttons
    "Boutons",
    // CC {0}
    "CC {0}",
    // Capture
    "Capture",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Branchez votre contrôleur. Il est détecté dès qu’il est connecté.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Contenu : nom de l’appareil, firmware et mode que vous saisissez, nom du système d’exploitation, "
    "version du programme, date et numéros MIDI des commandes que vous manipulez. Aucun son, aucun fichier, "
    "aucun compte.",
    // Copied to the clipboard.
    "Copié dans le presse-papiers.",
    // Copy text
    "Copier le texte",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Impossible d’ouvrir un logiciel de messagerie. Cliquez sur « Enregistrer le fichier » et joignez le "
    "fichier à un e-mail adressé à {0}.",
    // Device
    "Appareil",
    // Device name (as it should be listed)
    "Nom de l’appareil (tel qu’il doit apparaître)",
    // Do this step again
    "Refaire cette étape",
    // Faders
    "Faders",
    // Finish
    "Terminer",
    // Firmware version (optional)
    "Version du firmware (facultatif)",
    // Found: {0} of {1}
    "Trouvés : {0} sur {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Frappez chaque pad une fois, l’un après l’autre, toujours dans le même ordre, par exemple en partant "
    "d’en bas à gauche.",
    // How many does the device have?
    "Combien l’appareil en possède-t-il ?",
    // I agree that my data is used as described.
    "J’accepte que mes données soient utilisées comme décrit.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Potentiomètres",
    // Last message: {0}
    "Dernier message : {0}",
    // MIDI device
    "Appareil MIDI",
    // Mode or preset on the device (optional)
    "Mode ou preset de l’appareil (facultatif)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Déplacez brièvement chaque fader vers le haut et vers le bas, l’un après l’autre. Il est compté dès que "
    "sa première valeur arrive.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Actionnez la molette de pitch bend et la molette de modulation. Enfoncez une pédale si vous en avez "
    "branché une. Passez cette étape s’il n’y en a pas.",
    // Next step
    "Étape suivante",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Pas de messagerie ? Cliquez sur « Enregistrer le fichier » et joignez le fichier à un e-mail adressé à "
    "{0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Aucune réaction ? La commande est sans doute en butée – déplacez-la dans l’autre sens.",
    // Note {0}
    "Note {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Ce programme n’envoie rien. Votre messagerie ne s’ouvre que lorsque vous cliquez sur le bouton.",
    // Nothing received yet. Move a control on the device.
    "Rien n’a encore été reçu. Manipulez une commande de l’appareil.",
    // Other device? Choose it here.
    "Autre appareil ? Choisissez-le ici.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Appuyez une fois sur chaque bouton : transport, scènes et programmes. Passez cette étape si l’appareil "
    "n’en a pas.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Confidentialité",
    // Program {0}
    "Programme {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Objectif : votre mapping nous aide à ajouter ce contrôleur aux profils d’appareils des plug-ins KV. Un "
    "profil peut être publié sans votre nom.",
    // Readable
    "Lisible",
    // Refresh list
    "Actualiser la liste",
    // Save file
    "Enregistrer le fichier",
    // Saved: {0}
    "Enregistré : {0}",
    // Send
    "Envoi",
    // Send by e-mail
    "Envoyer par e-mail",
    // Skip this step
    "Passer cette étape",
    // Start
    "Commencer",
    // Step {0} of {1}: {2}
    "Étape {0} sur {1} : {2}",
    // The device could not be opened. Is another program using it?
    "Impossible d’ouvrir l’appareil. Est-il utilisé par un autre programme ?",
    // The device is in factory state: no own mapping or preset is loaded.
    "L’appareil est dans sa configuration d’usine : aucun mapping ni preset personnel n’est chargé.",
    // The file could not be saved.
    "Le fichier n’a pas pu être enregistré.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "Le texte est trop long pour un lien e-mail. {0} a été enregistré. Joignez ce fichier à l’e-mail qui "
    "s’ouvre.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Tournez brièvement chaque potentiomètre dans un sens puis dans l’autre, l’un après l’autre. Il est "
    "compté dès que sa première valeur arrive.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Facultatif : ce programme n’envoie rien. « Envoyer par e-mail » ouvre seulement votre propre messagerie "
    "avec le texte. Vous le relisez, puis vous l’envoyez ou non. Votre adresse e-mail ne nous parvient "
    "qu’avec ce message et sert uniquement à y répondre.",
    // Wheels and pedals
    "Molettes et pédales",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Le message a été transmis à votre messagerie. Relisez le texte et envoyez-le, ou fermez-le pour "
    "annuler.",
    // channel {0}
    "canal {0}",
    // endless
    "sans fin",
    // {0} controls found
    "Commandes trouvées : {0}",
};

} // namespace kelspendetexte
