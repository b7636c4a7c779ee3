// Portuguese texts of the donation wizard: one per English key, in the order of kelspendetexte::keys.
// Each English key is repeated above its translation for the translator's sake.
#include "app/SpendeTexts.h"

namespace kelspendetexte {

const char* const texts_pt[kKeyCount] = {
    // 1. Press 'Send by e-mail'. Your mail program opens with the text filled in.
    "1. Clique em «Enviar por e-mail». O seu programa de e-mail abre-se com o texto já preenchido.",
    // 2. Read the text. Press send in your mail program, or close the mail to cancel.
    "2. Leia o texto. Clique em enviar no seu programa de e-mail, ou feche a mensagem para cancelar.",
    // Back
    "Voltar",
    // Buttons
    "Botões",
    // CC {0}
    "CC {0}",
    // Capture
    "Captura",
    // Connect your controller. It is detected as soon as it is plugged in.
    "Ligue o seu controlador. É reconhecido assim que for ligado.",
    // Content: device name, the firmware and mode you type, the operating system name, the program version,
    // the date and the MIDI numbers of the controls you move. No audio, no files, no account.
    "Conteúdo: nome do dispositivo, o firmware e o modo que escrever, o nome do sistema operativo, a versão "
    "do programa, a data e os números MIDI dos controlos que mover. Sem áudio, sem ficheiros, sem conta.",
    // Copied to the clipboard.
    "Copiado para a área de transferência.",
    // Copy text
    "Copiar texto",
    // Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.
    "Não foi possível abrir um programa de e-mail. Clique em «Guardar ficheiro» e anexe o ficheiro a um "
    "e-mail para {0}.",
    // Device
    "Dispositivo",
    // Device name (as it should be listed)
    "Nome do dispositivo (tal como deve aparecer)",
    // Do this step again
    "Repetir este passo",
    // Faders
    "Faders",
    // Finish
    "Concluir",
    // Firmware version (optional)
    "Versão do firmware (opcional)",
    // Found: {0} of {1}
    "Encontrados: {0} de {1}",
    // Hit each pad once, one after another, always in the same order, for example from the lower left.
    "Toque em cada pad uma vez, um após o outro, sempre pela mesma ordem, por exemplo a começar em baixo à "
    "esquerda.",
    // How many does the device have?
    "Quantos tem o dispositivo?",
    // I agree that my data is used as described.
    "Aceito que os meus dados sejam utilizados como descrito.",
    // Kelvara Controller Donation
    "Kelvara Controller Donation",
    // Knobs
    "Potenciómetros",
    // Last message: {0}
    "Última mensagem: {0}",
    // MIDI device
    "Dispositivo MIDI",
    // Mode or preset on the device (optional)
    "Modo ou preset do dispositivo (opcional)",
    // Move each fader briefly up and down, one after another. It is counted as soon as its first value
    // arrives.
    "Mova cada fader brevemente para cima e para baixo, um após o outro. É contado assim que chega o seu "
    "primeiro valor.",
    // Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if
    // there is none.
    "Mova a roda de pitch bend e a roda de modulação. Carregue num pedal, se houver algum ligado. Salte este "
    "passo se não houver nenhum.",
    // Next step
    "Passo seguinte",
    // No mail program? Press 'Save file' and attach the file to a mail to {0}.
    "Sem programa de e-mail? Clique em «Guardar ficheiro» e anexe o ficheiro a um e-mail para {0}.",
    // No reaction? The control is probably at its end stop - turn it the other way.
    "Sem reação? O controlo está provavelmente no fim do curso: mova-o no sentido contrário.",
    // Note {0}
    "Nota {0}",
    // Nothing is sent by this program. Your mail program only opens when you press the button.
    "Este programa não envia nada. O seu programa de e-mail só abre quando clicar no botão.",
    // Nothing received yet. Move a control on the device.
    "Ainda não foi recebido nada. Mova um controlo do dispositivo.",
    // Other device? Choose it here.
    "Outro dispositivo? Escolha-o aqui.",
    // Pads
    "Pads",
    // Pitch bend
    "Pitch bend",
    // Press each button once: transport, scene and program buttons. Skip this step if the device has none.
    "Carregue uma vez em cada botão: botões de transporte, de cena e de programa. Salte este passo se o "
    "dispositivo não os tiver.",
    // Pressure
    "Aftertouch",
    // Privacy
    "Privacidade",
    // Program {0}
    "Programa {0}",
    // Purpose: your mapping helps us add this controller to the device profiles of the KV plug-ins. A profile
    // may be published without your name.
    "Finalidade: o seu mapeamento ajuda-nos a acrescentar este controlador aos perfis de dispositivos dos "
    "plug-ins KV. Um perfil pode ser publicado sem o seu nome.",
    // Readable
    "Legível",
    // Refresh list
    "Atualizar lista",
    // Save file
    "Guardar ficheiro",
    // Saved: {0}
    "Guardado: {0}",
    // Send
    "Enviar",
    // Send by e-mail
    "Enviar por e-mail",
    // Skip this step
    "Saltar este passo",
    // Start
    "Começar",
    // Step {0} of {1}: {2}
    "Passo {0} de {1}: {2}",
    // The device could not be opened. Is another program using it?
    "Não foi possível abrir o dispositivo. Está a ser usado por outro programa?",
    // The device is in factory state: no own mapping or preset is loaded.
    "O dispositivo está no estado de fábrica: não está carregado nenhum mapeamento nem preset próprio.",
    // The file could not be saved.
    "Não foi possível guardar o ficheiro.",
    // The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.
    "O texto é demasiado longo para uma ligação de e-mail. {0} foi guardado. Anexe esse ficheiro ao e-mail "
    "que se abre.",
    // Turn each knob briefly back and forth, one after another. It is counted as soon as its first value
    // arrives.
    "Rode cada potenciómetro brevemente para um lado e para o outro, um após o outro. É contado assim que "
    "chega o seu primeiro valor.",
    // Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text.
    // You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to
    // answer it.
    "Voluntário: este programa não envia nada. «Enviar por e-mail» apenas abre o seu próprio programa de "
    "e-mail com o texto. Lê-o e decide se o envia ou não. O seu endereço de e-mail só nos chega com essa "
    "mensagem e só é usado para lhe responder.",
    // Wheels and pedals
    "Rodas e pedais",
    // Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.
    "A mensagem foi entregue ao seu programa de e-mail. Leia o texto e envie-a, ou feche-a para cancelar.",
    // channel {0}
    "canal {0}",
    // endless
    "sem fim",
    // {0} controls found
    "Controlos encontrados: {0}",
};

} // namespace kelspendetexte
