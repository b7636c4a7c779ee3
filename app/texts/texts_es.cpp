// Spanish texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_es[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Pulse «Enviar por correo». Su programa de correo se abre con el texto ya escrito.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Lea el texto. Pulse Enviar en su programa de correo, o cierre el mensaje para cancelar.",
    // Back
    "Atrás",
    // Buttons
    "Botones",
    // CC {0}
    "CC {0}",
    // Capture
    "Captura",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Conecte su controlador. Se detectará en cuanto lo enchufe.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Contenido: nombre del dispositivo, el firmware y el modo que usted escribe, el nombre del sistema "
    "operativo, la versión del programa, la fecha y los números MIDI de los controles que mueve. Sin audio, "
    "sin archivos, sin cuenta.",
    // Copied to the clipboard.
    "Copiado al portapapeles.",
    // Copy text
    "Copiar texto",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "No se pudo abrir un programa de correo. Pulse «Guardar archivo» y adjunte el archivo a un correo para "
    "{0}.",
    // Device
    "Dispositivo",
    // Device name (as it should be listed)
    "Nombre del dispositivo (tal como debe aparecer)",
    // Do this step again
    "Repetir este paso",
    // Faders
    "Faders",
    // Finish
    "Terminar",
    // Firmware version (optional)
    "Versión de firmware (opcional)",
    // Found: {0} of {1}
    "Encontrados: {0} de {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Golpee cada pad una vez, uno tras otro, siempre en el mismo orden, por ejemplo empezando por abajo a la "
    "izquierda.",
    // How many does the device have?
    "¿Cuántos tiene el dispositivo?",
    // I agree that my data is used as described.
    "Acepto que mis datos se usen como se describe.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Potenciómetros",
    // Last message: {0}
    "Último mensaje: {0}",
    // MIDI device
    "Dispositivo MIDI",
    // Mode or preset on the device (optional)
    "Modo o preset del dispositivo (opcional)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Mueva cada fader brevemente arriba y abajo, uno tras otro. Se cuenta en cuanto llega su primer valor.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Mueva la rueda de pitch bend y la rueda de modulación. Pise un pedal si hay alguno conectado. Omita "
    "este paso si no hay ninguno.",
    // Next step
    "Siguiente paso",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "¿No tiene programa de correo? Pulse «Guardar archivo» y adjunte el archivo a un correo para {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "¿No reacciona? Probablemente el control está en su tope: muévalo en el otro sentido.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Este programa no envía nada. Su programa de correo solo se abre cuando usted pulsa el botón.",
    // Nothing received yet. Move a control on the device.
    "Aún no se ha recibido nada. Mueva un control del dispositivo.",
    // Other device? Choose it here.
    "¿Otro dispositivo? Elíjalo aquí.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Pulse cada botón una vez: botones de transporte, de escena y de programa. Omita este paso si el "
    "dispositivo no tiene ninguno.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privacidad",
    // Program {0}
    "Programa {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Finalidad: su asignación nos ayuda a añadir este controlador a los perfiles de dispositivos de los "
    "plug-ins KV. Un perfil puede publicarse sin su nombre.",
    // Readable
    "Legible",
    // Refresh list
    "Actualizar lista",
    // Save file
    "Guardar archivo",
    // Saved: {0}
    "Guardado: {0}",
    // Send
    "Enviar",
    // Send by e-mail
    "Enviar por correo",
    // Skip this step
    "Omitir este paso",
    // Start
    "Empezar",
    // Step {0} of {1}: {2}
    "Paso {0} de {1}: {2}",
    // The device could not be opened. Is another program using it?
    "No se pudo abrir el dispositivo. ¿Lo está usando otro programa?",
    // The device is in factory state: no own mapping or preset is loaded.
    "El dispositivo está en su estado de fábrica: no hay ninguna asignación ni preset propio cargado.",
    // The file could not be saved.
    "No se pudo guardar el archivo.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "El texto es demasiado largo para un enlace de correo. Se ha guardado {0}. Adjunte ese archivo al correo "
    "que se abre.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Gire cada potenciómetro brevemente en un sentido y otro, uno tras otro. Se cuenta en cuanto llega su "
    "primer valor.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Voluntario: este programa no envía nada. «Enviar por correo» solo abre su propio programa de correo con "
    "el texto. Usted lo lee y decide si lo envía. Su dirección de correo solo nos llega con ese mensaje y "
    "solo se usa para responderle.",
    // Wheels and pedals
    "Ruedas y pedales",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "Se ha pedido a su programa de correo que abra el mensaje. Lea el texto y envíelo, o ciérrelo para cancelar.",
    // channel {0}
    "canal {0}",
    // endless
    "sin fin",
    // {0} controls found
    "Controles encontrados: {0}",
};

} // namespace kelspendetexte
