@ECHO OFF
REM The DOS executables on DOSBox's PC, a board none of the tools serves. Each run's
REM standard output goes to a file; STATUS.BAT adds its exit status to STATUS.TXT.

REM nk finds no "$EPR" block in the flash window and hands over to the DMI engine, whose
REM platform check finds none of its boards.
NK.EXE > NK.TXT
CALL STATUS.BAT NK
NK.EXE /SN > NK_SN.TXT
CALL STATUS.BAT NK_/SN

REM PELM finds no SMBIOS, BIOS service or embedded controller: its error screen, which
REM ignores X and is left with Esc. KEYS /COUNT then tells how many keys PELM left.
KEYS.EXE X ESC
CALL STATUS.BAT KEYS
PELM.EXE > PELM.TXT
CALL STATUS.BAT PELM
KEYS.EXE /COUNT
CALL STATUS.BAT KEYS_LEFT

REM lorq707 reads both BIOS areas (this BIOS has no such service), finds no board group in
REM the signature at FFFC0h and says so. Keys waiting in the BIOS keyboard buffer are
REM flushed while the areas are read, each with its timer pause: none is left.
KEYS.EXE AB
CALL STATUS.BAT LQ_KEYS
LORQ707.EXE > LORQ707.TXT
CALL STATUS.BAT LORQ707
KEYS.EXE /COUNT
CALL STATUS.BAT LQ_KEYS_LEFT
LORQ707.EXE /? > LQ_HELP.TXT
CALL STATUS.BAT LQ_HELP

REM Tavimo: its usage text, then the display mode on a BIOS without its services (every
REM read fails, the board ID is FFFFh).
TAVIMO.EXE -h > TAVIMO_H.TXT
CALL STATUS.BAT TAVIMO_-h
TAVIMO.EXE -d > TAVIMO_D.TXT
CALL STATUS.BAT TAVIMO_-d

REM The DOS layer's own checks on this BIOS and DOS.
DOSTEST.EXE > DOSTEST.TXT
CALL STATUS.BAT DOSTEST
