# The console bytes Veltor7.efi writes, as the UEFI shell's ASCII redirection stores them.
# Sourced by the QEMU test.
VELTOR7_BANNER='Veltor7 Utility Version 1.00 - vPro / Anti-Theft branding commit tool\n\r'
VELTOR7_HELP='\nUsage: Veltor7 [-CMD]\n\rCMD  = noat  (AT disabled)\n\r       noamt (Non-vPro)\n\n\r'\
'Veltor7              (To commit the system as vPro with AT enable)\n\r'\
'Veltor7 -noat        (vPro with AT disabled)\n\r'\
'Veltor7 -noamt       (Non-vPro with AT enabled)\n\r'\
'Veltor7 -noamt -noat (Non-vPro with AT disabled)\n\n\r'\
'The user must run Tolvar to complete the committing of AMT and AT\n\n\r'
VELTOR7_NOT_SUPPORTED='Veltor7 Utility is not supporting this platform\n\r'
