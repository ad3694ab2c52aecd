==== asymmetric key
/**************************************************
   Asymmetric Key        : [AK]
   Authorization         : [dbo]
   Private key encryption: Master
   Thumbprint            : 0x01AB
   Algorithm             : RSA2048
   Key length            : 2048
***** Asymmetric keys cannot be synchronized *****
**************************************************/
==== symmetric key
/**************************************************
   Symmetric Key         : [SK]
   Authorization         : [dbo]
   Algorithm              : AES256
   Key length             : 256
   Key GUID               : 6A1B2C3D-0000-0000-0000-000000000001
   Creation Date          : 15/03/2023 12:00:00
   Modification Date      : 16/03/2023 06:00:00
****** Symmetric keys cannot be synchronized *****
**************************************************/
==== symmetric key with a bad date
/**************************************************
   Symmetric Key         : [SK2]
   Authorization         : []
   Algorithm              : RC2
   Key length             : 0
   Key GUID               : 
** ERROR: Cannot convert date
****** Symmetric keys cannot be synchronized *****
**************************************************/
==== certificate
/**************************************************
   Certificate           : [Cert]
   Authorization         : [dbo]
   Private Key Encryption : Master
   Active for begin dialog: ON
   Issuer                 : CN=Issuer
   Serial Number          : 12 34
   Subject                : CN=Subject
   Start Date             : 15/03/2023 00:00:00
   Expiry Date            : 09/12/2025 00:00:00
   Thumbprint             : 0xFEED
******* Certificates cannot be synchronized *******
***************************************************/
